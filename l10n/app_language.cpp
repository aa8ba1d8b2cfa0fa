#include "l10n/app_language.h"

#include "l10n/language_code.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"

#include <utility>

namespace l10n {

namespace {

struct State {
  reactive::Observable<QString> language{QStringLiteral("en")};
  std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QLocale::English));
  std::shared_ptr<preferences::PreferenceStore> store;
  QString preferenceKey;
};

State& state() {
  static State current;
  return current;
}

std::optional<QString> supportedCode(const std::optional<QString>& localeName) {
  if (!localeName) return std::nullopt;
  const QString code = languageCode(*localeName);
  if (code == u"en" || code == u"ms" || code == u"ru" || code == u"th") return code;
  return std::nullopt;
}

void switchTo(const QString& code) {
  State& s = state();
  if (s.catalogue->localeName() != code) s.catalogue = lookupAppLocalizations(QLocale(code));
  s.language.set(code);
}

}  // namespace

QString chooseStartLanguage(const std::optional<QString>& storedChoice,
                            const std::optional<QString>& linkLanguage,
                            const QLocale& systemLocale) {
  // A link's language holds until the user picks one (which forgets the link's).
  if (auto code = supportedCode(linkLanguage)) return *code;
  if (auto code = supportedCode(storedChoice)) return *code;
  if (isSupported(systemLocale)) return languageCode(systemLocale);
  return QStringLiteral("en");
}

void AppLanguage::restore(std::shared_ptr<preferences::PreferenceStore> store,
                          const QString& preferenceKey, const std::optional<QString>& linkLanguage,
                          const QLocale& systemLocale) {
  State& s = state();
  s.store = std::move(store);
  s.preferenceKey = preferenceKey;
  std::optional<QString> stored;
  if (s.store) {
    try {
      stored = s.store->getString(preferenceKey);
    } catch (const preferences::PreferenceError& e) {
      runtime::debugPrint(QStringLiteral("[AppLanguage] stored language unreadable: ") +
                          QString::fromUtf8(e.what()));
    }
  }
  switchTo(chooseStartLanguage(stored, linkLanguage, systemLocale));
}

const AppLocalizations& AppLanguage::current() {
  // A read inside a tracked build subscribes it to language switches.
  (void)state().language.value();
  return *state().catalogue;
}

const reactive::Observable<QString>& AppLanguage::language() { return state().language; }

bool AppLanguage::setLocale(const QLocale& locale) {
  if (!isSupported(locale)) return false;
  const QString code = languageCode(locale);
  switchTo(code);
  State& s = state();
  if (s.store) {
    try {
      s.store->setString(s.preferenceKey, code);
    } catch (const preferences::PreferenceError& e) {
      runtime::debugPrint(QStringLiteral("[AppLanguage] language choice not saved: ") +
                          QString::fromUtf8(e.what()));
    }
  }
  return true;
}

void AppLanguage::reset() {
  State& s = state();
  s.store.reset();
  s.preferenceKey.clear();
  switchTo(QStringLiteral("en"));
}

}  // namespace l10n
