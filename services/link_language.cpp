#include "services/link_language.h"

#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "service/instance_config.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

#include <exception>

namespace services {
namespace {

struct Remembered {
  std::optional<QString> locale;
  std::optional<QString> country;
};

Remembered& remembered() {
  static Remembered values;
  return values;
}

QString languageKey() { return service::InstanceConfig::key(QStringLiteral("link_language")); }
QString countryKey() { return service::InstanceConfig::key(QStringLiteral("link_country")); }

// The fragment's parameters after its first "?", then the link's own, which win.
QMap<QString, QString> linkQuery(const QUrl& link) {
  QMap<QString, QString> values;
  const QString fragment = link.fragment(QUrl::FullyEncoded);
  const qsizetype mark = fragment.indexOf(QLatin1Char('?'));
  if (mark >= 0) {
    const QUrlQuery inner(fragment.mid(mark + 1));
    for (const auto& [key, value] : inner.queryItems(QUrl::FullyDecoded)) {
      values.insert(key, value);
    }
  }
  const QUrlQuery own(link);
  for (const auto& [key, value] : own.queryItems(QUrl::FullyDecoded)) {
    values.insert(key, value);
  }
  return values;
}

std::optional<QString> countryOfLanguage(const QString& language) {
  if (language == QStringLiteral("th")) return QStringLiteral("TH");
  if (language == QStringLiteral("ms")) return QStringLiteral("MY");
  return std::nullopt;
}

bool isCountryCode(const QString& text) {
  return text.size() == 2 && std::all_of(text.begin(), text.end(), [](QChar c) {
           return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
         });
}

}  // namespace

const QStringList& LinkLanguage::supportedLanguages() {
  static const QStringList languages{QStringLiteral("ru"), QStringLiteral("en"),
                                     QStringLiteral("th"), QStringLiteral("ms")};
  return languages;
}

QCoro::Task<> LinkLanguage::init() {
  try {
    const auto store = preferences::PreferenceStore::instance();
    remembered().locale = parse(store->getString(languageKey()));
    const QString country = store->getString(countryKey()).value_or(QString());
    remembered().country = country.isEmpty() ? std::nullopt : std::optional<QString>(country);
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[LinkLanguage] не удалось прочитать сохранённый язык: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
  co_return;
}

std::optional<QString> LinkLanguage::capture(const QUrl& link) {
  const auto language = languageFromUri(link);
  const auto country = countryFromUri(link);
  if (!language && !country) {
    return std::nullopt;
  }
  if (!language) {
    remembered().country = country;
    runtime::debugPrint(QStringLiteral("[LinkLanguage] из ссылки: country=") + *country +
                        QStringLiteral(" (без языка — не запоминаем)"));
    return std::nullopt;
  }
  remembered().locale = language;
  remembered().country = country;
  try {
    const auto store = preferences::PreferenceStore::instance();
    store->setString(languageKey(), *language);
    if (country) {
      store->setString(countryKey(), *country);
    } else {
      store->remove(countryKey());
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[LinkLanguage] не удалось сохранить язык ссылки: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
  runtime::debugPrint(QStringLiteral("[LinkLanguage] из ссылки: lang=") + *language +
                      QStringLiteral(", country=") + country.value_or(QStringLiteral("null")));
  return language;
}

QLocale LinkLanguage::resolve(const QList<QLocale>& deviceLocales, const QLocale& fallback,
                              const std::optional<QString>& linkLocale) {
  if (const auto link = parse(linkLocale)) {
    return QLocale(*link);
  }
  for (const QLocale& locale : deviceLocales) {
    if (parse(QLocale::languageToCode(locale.language()))) {
      return locale;
    }
  }
  return fallback;
}

std::optional<QString> LinkLanguage::parse(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString code = text->trimmed().toLower();
  const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[-_]")));
  if (cut >= 0) code.truncate(cut);
  if (code.isEmpty() || !supportedLanguages().contains(code)) return std::nullopt;
  return code;
}

std::optional<QString> LinkLanguage::languageFromUri(const QUrl& link) {
  const auto query = linkQuery(link);
  const auto lang = query.constFind(QStringLiteral("lang"));
  return lang == query.cend() ? std::nullopt : parse(*lang);
}

std::optional<QString> LinkLanguage::countryFromUri(const QUrl& link) {
  const QString country = linkQuery(link).value(QStringLiteral("country")).trimmed().toUpper();
  if (isCountryCode(country)) return country;
  const auto language = languageFromUri(link);
  return language ? countryOfLanguage(*language) : std::nullopt;
}

void LinkLanguage::clear() {
  remembered() = {};
  try {
    const auto store = preferences::PreferenceStore::instance();
    store->remove(languageKey());
    store->remove(countryKey());
  } catch (...) {
    // Forgetting is best effort: the next profile save tries again.
  }
}

std::optional<QString> LinkLanguage::linkLocale() { return remembered().locale; }

std::optional<QString> LinkLanguage::linkCountry() { return remembered().country; }

}  // namespace services
