#pragma once

#include "l10n/app_localizations.h"
#include "platform/reactive/observable.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

namespace preferences {
class PreferenceStore;
}

namespace l10n {

// The language to start with, as "en", "ms", "ru" or "th": the language remembered from the
// link that opened the application (forgotten when the user picks one), else the user's
// stored choice, else the system locale's language, each only when it is one of the four;
// English when none is.
[[nodiscard]] QString chooseStartLanguage(const std::optional<QString>& storedChoice,
                                          const std::optional<QString>& linkLanguage,
                                          const QLocale& systemLocale);

// The process-wide current language and its catalogue. English until restore() runs.
// UI thread only.
class AppLanguage final {
 public:
  AppLanguage() = delete;

  // The preference the user's choice is kept under; callers add the instance suffix
  // (service::InstanceConfig::key) so that parallel instances keep their own.
  static inline const QString kPreferenceKey = QStringLiteral("app_language");

  // Start-up: reads the stored choice under `preferenceKey` (an unreadable store counts as
  // no choice) and switches to chooseStartLanguage(stored, link, system). Later choices made
  // through setLocale are written there.
  static void restore(std::shared_ptr<preferences::PreferenceStore> store,
                      const QString& preferenceKey, const std::optional<QString>& linkLanguage,
                      const QLocale& systemLocale = QLocale::system());

  // The catalogue of the current language.
  [[nodiscard]] static const AppLocalizations& current();
  // "en", "ms", "ru" or "th"; subscribers hear every switch.
  [[nodiscard]] static const reactive::Observable<QString>& language();

  // The user's choice: switches to the locale's language and remembers it for the next
  // start. False, and nothing changes, for a language other than the four. A failing store
  // is logged; the switch holds for this run.
  static bool setLocale(const QLocale& locale);

  // Back to English with no store attached (tests).
  static void reset();
};

}  // namespace l10n
