#pragma once

#include <QLocale>
#include <QString>

#include <stdexcept>

namespace l10n {
class AppLocalizations;
}

namespace login {

// The sign-in package's fixed texts: the sign-in form, the strength bar and social sign-in
// read them here; the texts the application configures come from the sign-in parameters.
// Texts ending in ": " or " " are followed directly by the value they introduce.
struct ZymLoginLocalizations final {
  QString localeName;
  QString codeSentByEmail;
  QString codeSentBySms;
  QString passwordIsEmpty;
  QString tryAnotherLoginMethod;
  QString passwordsMismatch;
  QString enterConfirmationCode;
  QString authorization;
  QString forgotPassword;
  QString passwordRequired;
  QString enter;
  QString loginVia;
  QString vk;
  QString enterPhoneNumber;
  QString phoneInInternationalFormat;

  // The texts of the application's current language.
  [[nodiscard]] static ZymLoginLocalizations current();
  [[nodiscard]] static ZymLoginLocalizations of(const l10n::AppLocalizations& texts,
                                                const QString& localeName);
};

class UnsupportedLoginLocaleError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The package's own catalogues: English and Russian by the locale's canonical language
// (country and script play no part). Any other language throws UnsupportedLoginLocaleError.
[[nodiscard]] ZymLoginLocalizations lookupZymLoginLocalizations(const QLocale& locale);

// What the application's delegate loads: the package's texts in each of the application's
// four languages (Malay and Thai read their own, not the Russian ones), English for any
// other language.
[[nodiscard]] ZymLoginLocalizations loginL10nFor(const QLocale& locale);

}  // namespace login
