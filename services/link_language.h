#pragma once

#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

#include <optional>

namespace services {

// The language ("lang") and country ("country") a start link asks for. A language is
// remembered on the device (per instance) until the user picks one in his profile; a
// country without a language lives in memory only. UI thread only.
class LinkLanguage final {
 public:
  LinkLanguage() = delete;

  // The languages the application speaks, in the order `parse` tries them.
  [[nodiscard]] static const QStringList& supportedLanguages();

  // Loads the remembered values from the preferences.
  [[nodiscard]] static QCoro::Task<> init();
  // Takes the language and country of a start link; answers the language, or none.
  static std::optional<QString> capture(const QUrl& link);
  // The locale to start with: the link language, else the first device locale the
  // application speaks (as the device gives it), else the fallback.
  [[nodiscard]] static QLocale resolve(const QList<QLocale>& deviceLocales, const QLocale& fallback,
                                       const std::optional<QString>& linkLocale);
  // A supported language code from a tag such as "pt_BR" or "RU-ru"; none otherwise.
  [[nodiscard]] static std::optional<QString> parse(const std::optional<QString>& text);
  [[nodiscard]] static std::optional<QString> languageFromUri(const QUrl& link);
  [[nodiscard]] static std::optional<QString> countryFromUri(const QUrl& link);
  // Forgets both values and removes both preferences.
  static void clear();

  // The remembered language code ("ru", "en", "th", "ms") and country (two capitals).
  [[nodiscard]] static std::optional<QString> linkLocale();
  [[nodiscard]] static std::optional<QString> linkCountry();
};

}  // namespace services
