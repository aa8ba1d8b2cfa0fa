#include "login/zym_login_localizations.h"

#include "l10n/app_language.h"
#include "l10n/language_code.h"

namespace login {

ZymLoginLocalizations ZymLoginLocalizations::of(const l10n::AppLocalizations& texts,
                                                const QString& localeName) {
  ZymLoginLocalizations result;
  result.localeName = localeName;
  result.codeSentByEmail = texts.login_pkg_code_sent_by_email();
  result.codeSentBySms = texts.login_pkg_code_sent_by_sms();
  result.passwordIsEmpty = texts.login_pkg_password_is_empty();
  result.tryAnotherLoginMethod = texts.login_pkg_try_another_login_method();
  result.passwordsMismatch = texts.login_pkg_passwords_mismatch();
  result.enterConfirmationCode = texts.login_pkg_enter_confirmation_code();
  result.authorization = texts.login_pkg_authorization();
  result.forgotPassword = texts.login_pkg_forgot_password();
  result.passwordRequired = texts.login_pkg_password_required();
  result.enter = texts.login_pkg_enter();
  result.loginVia = texts.login_pkg_login_via();
  result.vk = texts.login_pkg_vk();
  result.enterPhoneNumber = texts.login_pkg_enter_phone_number();
  result.phoneInInternationalFormat = texts.login_pkg_phone_in_international_format();
  return result;
}

ZymLoginLocalizations ZymLoginLocalizations::current() {
  return of(l10n::AppLanguage::current(), l10n::AppLanguage::language().value());
}

ZymLoginLocalizations lookupZymLoginLocalizations(const QLocale& locale) {
  const QString language = l10n::languageCode(locale);
  if (language == QLatin1String("en") || language == QLatin1String("ru")) {
    return ZymLoginLocalizations::of(*l10n::lookupAppLocalizations(QLocale(language)), language);
  }
  throw UnsupportedLoginLocaleError(
      "ZymLoginLocalizations.delegate failed to load unsupported locale \"" +
      locale.name().toStdString() +
      "\". Please report this as a problem of the localisation set-up.");
}

ZymLoginLocalizations loginL10nFor(const QLocale& locale) {
  const QString language = l10n::languageCode(locale);
  const QString chosen = l10n::isSupported(locale) ? language : QStringLiteral("en");
  return ZymLoginLocalizations::of(*l10n::lookupAppLocalizations(QLocale(chosen)), chosen);
}

}  // namespace login
