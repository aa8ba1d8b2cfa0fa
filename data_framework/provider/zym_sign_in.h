#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "data_framework/provider/zym_login_response.h"
#include "data_framework/provider/zym_login_type.h"
#include "data_framework/transport/zym_base_request_options.h"
#include "data_framework/transport/zym_retry.h"

namespace zym {

class ZymAuthController;
class ZymDataProvider;
class ZymTokenStore;

// The sign-in side of the provider: the token taken at start-up, the calls of the server's
// authorisation API, sign-out, and the one step by which every sign-in adopts its token.
// Calls go through the provider's baseRequest, so that a provider that wraps it wraps these
// too. The provider keeps it alive while a call runs. UI thread only.
class ZymSignIn final {
 public:
  // A code check with a new password.
  struct CodeCheck final {
    QString newPassword;
    QString phoneNumber;  // or e-mail
    QString securityCode;
  };
  // A password sign-in, or a code request when the password is empty.
  struct PasswordSignIn final {
    std::optional<ZymLoginType> loginType;
    QString phoneNumber;  // or e-mail
    QString password;
  };
  // One step of a social sign-in.
  struct SocialStep final {
    // Labels the call in logs and outcome reports.
    QString function;
    QString methodName;
    nlohmann::ordered_json parameters;
  };

  // Both must outlive the sign-in.
  ZymSignIn(ZymDataProvider& provider, ZymTokenStore& tokens);
  ZymSignIn(const ZymSignIn&) = delete;
  ZymSignIn& operator=(const ZymSignIn&) = delete;

  // The controller's retry callback (none without a controller).
  [[nodiscard]] static ZymOnRetry retryCallbackOf(
      const std::shared_ptr<ZymAuthController>& controller);

  [[nodiscard]] bool isInitialized() const { return initialized_; }
  // Server address and stored token (group key, else the key of older versions).
  [[nodiscard]] QCoro::Task<> initialize();
  [[nodiscard]] QCoro::Task<> getCurrentServerToken();
  [[nodiscard]] QCoro::Task<> saveCurrentServerToken();
  [[nodiscard]] QCoro::Task<> resetCurrentServerToken();

  [[nodiscard]] QCoro::Task<bool> checkToken(ZymOnRetry onRetry);
  [[nodiscard]] QCoro::Task<bool> anonymousLogin(ZymOnRetry onRetry);
  [[nodiscard]] QCoro::Task<int> setLocale(QString locale);
  [[nodiscard]] QCoro::Task<bool> logout(ZymOnRetry onRetry);
  [[nodiscard]] QCoro::Task<ZymLoginResponse> phoneLogin(CodeCheck request);
  [[nodiscard]] QCoro::Task<ZymLoginResponse> phoneLoginPassword(PasswordSignIn request);
  [[nodiscard]] QCoro::Task<ZymLoginResponse> requestSocialMethod(SocialStep step);

 private:
  // How a sign-in keeps the token it adopts in the credential store.
  enum class TokenKeeping {
    // Never stored (anonymous and checked tokens).
    none,
    // Stored without making the sign-in wait; a refusal of the store is only logged.
    afterAdopting,
    // Stored first: a refusal fails the sign-in and leaves token and flag as they were.
    beforeAdopting,
  };
  // The one step by which a sign-in answer becomes the provider's token: keeps a user's
  // token as asked (never an anonymous one), takes token and flag, announces the token.
  [[nodiscard]] QCoro::Task<> commitSignIn(ZymLoginResponse answer, TokenKeeping keeping);
  // The options of a connect step (token check, anonymous sign-in): the sign-in time-out and
  // repeats, fewer while a connect is already under way.
  [[nodiscard]] ZymBaseRequestOptions connectStepOptions(ZymOnRetry onRetry) const;
  // A GET of a sign-in method.
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> get(QString method,
                                                        ZymBaseRequestOptions options);
  void notifyTokenChanged();
  // Stores the token without making the caller wait; a refusal is logged.
  void startStoringToken(const QString& token);

  ZymDataProvider* provider_;
  ZymTokenStore* tokens_;
  bool initialized_ = false;
};

}  // namespace zym
