#pragma once

#include "backend/local_backend.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

namespace backend {

// The sign-in API under "/Api/Auth/" with the tokens it issues:
//   GET  CheckVersion          {"errorCode": <scripted, 0 by default>}
//   GET  CheckToken            the token of the "Authorization" header and its anonymous
//                              flag; 401 for a token this server does not know
//   GET  AnonymousLogin        a new anonymous token
//   POST PhoneLoginRequestSMS  with "register" true: "sends" the login's code and echoes
//                              the caller's token (40201 when asked again too soon); with
//                              a password: signs the user in (40304 for a wrong one)
//   POST PhoneLogin            signs in with the login's code and sets the new password
//                              (registers the login when new, resets its password else);
//                              40303 for a wrong code, 40301 once 5 wrong codes voided it
//   GET  Logout                revokes the caller's token
//   GET  SetLocale             remembers "locale" for the caller's token
//   GET  AvailableLoginMethods the scripted list of blocked sign-in methods
//   POST PhoneLoginRequestVK, PhoneLoginRequestGoogle
//                              keeps the body's "state" with its PKCE challenge and answers
//                              the provider's sign-in page in "errorMessage"
//   POST PhoneLoginVerifyVK, PhoneLoginVerifyGoogle
//                              signs in the provider's user of "code" when "state" is one a
//                              request step kept (single use) and a "code_verifier" in the
//                              payload, if sent, matches the kept S256 challenge
// Answers are sign-in answers: {"token", "isError", "errorMessage", "errorCode",
// "isAnonymous"}; a refused sign-in has an empty token and a non-zero errorCode.
class AuthApi final {
 public:
  [[nodiscard]] static bool isAuthPath(const QString& path);
  // The token of a request: its "Authorization" header, a "Bearer " scheme word removed.
  [[nodiscard]] static QString tokenOf(const ReceivedRequest& request);

  [[nodiscard]] BackendReply handle(const ReceivedRequest& request);

  QString issueToken(bool anonymous, const QString& login);
  void revokeToken(const QString& token) { sessions_.remove(token); }
  [[nodiscard]] bool isValid(const QString& token) const { return sessions_.contains(token); }
  [[nodiscard]] bool isAnonymous(const QString& token) const;
  [[nodiscard]] QString loginOf(const QString& token) const;
  [[nodiscard]] QString localeOf(const QString& token) const;
  // Phone numbers are kept as "+" and their digits, however they were written.
  [[nodiscard]] static QString normalLogin(const QString& login);
  void setPhoneCode(const QString& login, const QString& code) {
    codes_.insert(normalLogin(login), code);
  }
  void addUser(const QString& login, const QString& password) {
    passwords_.insert(normalLogin(login), password);
  }
  [[nodiscard]] const QStringList& codeRequests() const { return codeRequests_; }
  void setVersionCheckResult(int errorCode) { versionCheckResult_ = errorCode; }
  void setCodeRepeatSeconds(int seconds) { codeRepeatSeconds_ = seconds; }
  void setAvailableLoginMethodsAnswer(nlohmann::ordered_json answer) {
    availableLoginMethods_ = std::move(answer);
  }
  // A code the provider ("vk" or "google") hands back for a user's login.
  void addSocialUser(const QString& provider, const QString& code, const QString& login) {
    socialCodes_.insert(provider + QLatin1Char('/') + code, login);
  }
  // The sign-in page address of a provider's request step.
  void setSocialSignInPage(const QString& provider, const QString& address) {
    socialPages_.insert(provider, address);
  }

 private:
  struct Session {
    bool anonymous = true;
    QString login;
    QString locale;
  };

  [[nodiscard]] BackendReply checkVersion(const ReceivedRequest& request);
  [[nodiscard]] BackendReply checkToken(const ReceivedRequest& request);
  [[nodiscard]] BackendReply anonymousLogin(const ReceivedRequest& request);
  [[nodiscard]] BackendReply requestCodeOrSignIn(const ReceivedRequest& request);
  [[nodiscard]] BackendReply phoneLogin(const ReceivedRequest& request);
  [[nodiscard]] BackendReply logout(const ReceivedRequest& request);
  [[nodiscard]] BackendReply setLocale(const ReceivedRequest& request);
  [[nodiscard]] BackendReply availableLoginMethods(const ReceivedRequest& request);
  [[nodiscard]] BackendReply socialRequestVk(const ReceivedRequest& request);
  [[nodiscard]] BackendReply socialRequestGoogle(const ReceivedRequest& request);
  [[nodiscard]] BackendReply socialVerifyVk(const ReceivedRequest& request);
  [[nodiscard]] BackendReply socialVerifyGoogle(const ReceivedRequest& request);
  [[nodiscard]] BackendReply socialRequest(const QString& provider, const ReceivedRequest& request);
  [[nodiscard]] BackendReply socialVerify(const QString& provider, const ReceivedRequest& request);

  struct SocialAttempt {
    QString provider;
    QString challenge;
  };

  QHash<QString, Session> sessions_;
  QHash<QString, QString> codes_;
  QHash<QString, QString> passwords_;
  QStringList codeRequests_;
  // When each login last asked for a code, and its wrong code entries since.
  QHash<QString, QElapsedTimer> lastCodeRequest_;
  QHash<QString, int> wrongCodes_;
  int codeRepeatSeconds_ = 0;
  int versionCheckResult_ = 0;
  nlohmann::ordered_json availableLoginMethods_ = {{"blocked", nlohmann::ordered_json::array()}};
  QHash<QString, QString> socialCodes_;
  QHash<QString, QString> socialPages_;
  QHash<QString, SocialAttempt> socialAttempts_;  // by state
};

}  // namespace backend
