#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "data_framework/provider/zym_login_response.h"
#include "data_framework/provider/zym_login_type.h"
#include "data_framework/transport/zym_base_request_options.h"
#include "data_framework/transport/zym_headers.h"
#include "data_framework/transport/zym_list_request_options.h"
#include "data_framework/transport/zym_provider_timings.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_server_params.h"
#include "data_framework/transport/zym_session.h"

namespace credentials {
class CredentialStore;
}
namespace preferences {
class PreferenceStore;
}

namespace zym {

class ZymAuthController;
class ZymHttpCalls;
class ZymServerAddress;
class ZymSignIn;
class ZymStartupConnect;
class ZymTokenStore;
class ZymVersionCheck;

enum class ZymRemoteProviderKind { rest };

struct ZymDataProviderOptions final {
  // Opens the application's sign-in flow.
  std::function<QCoro::Task<>()> eventOpenLoginPage = {};
  QString languageCode = QStringLiteral("ru");
  // None: the process-wide stores.
  std::shared_ptr<preferences::PreferenceStore> preferences = nullptr;
  std::shared_ptr<credentials::CredentialStore> credentials = nullptr;
};

// The framework's connection to the back-end: the server list and the address in use, the
// sign-in token, the headers of every call, and the HTTP calls of the whole framework with
// their time-outs, repeats and error mapping. Failures reach callers as ZymApiException
// (or ZymApiPermissionException) or ZymOperationCancelled. Held by std::shared_ptr (every
// record type shares it); a call in flight keeps it alive. UI thread only.
//
// The face of its parts: ZymServerAddress (address and server group), ZymTokenStore (tokens
// in the credential store), ZymHttpCalls (calls, headers, time-outs, error mapping),
// ZymSignIn (sign-in methods and the session's token), ZymStartupConnect and ZymVersionCheck.
// The parts reach each other through this face, so that a subclass that wraps connect,
// baseRequest or baseRequestList wraps them for every part.
class ZymDataProvider : public QObject, public std::enable_shared_from_this<ZymDataProvider> {
  Q_OBJECT

 public:
  // Without arguments: no version and an empty server list (records that never call out).
  explicit ZymDataProvider(QString applicationVersion = {},
                           std::shared_ptr<ZymServerParams> serverParams = nullptr,
                           ZymDataProviderOptions options = {});
  ~ZymDataProvider() override;

  // --- state ---
  [[nodiscard]] const QString& token() const { return session_.token; }
  void setToken(QString token) { session_.token = std::move(token); }
  [[nodiscard]] const QString& serverUri() const;
  void setServerUri(QString uri);
  [[nodiscard]] const QString& authorizationApi() const { return authorizationApi_; }
  void setAuthorizationApi(QString path) { authorizationApi_ = std::move(path); }
  [[nodiscard]] const QString& applicationName() const;
  [[nodiscard]] const QString& applicationVersion() const;
  [[nodiscard]] bool useZymAuthorization() const { return useZymAuthorization_; }
  void setUseZymAuthorization(bool on) { useZymAuthorization_ = on; }
  // Off: connect skips every server step (offline start).
  [[nodiscard]] bool onlineConnect() const { return onlineConnect_; }
  void setOnlineConnect(bool on) { onlineConnect_ = on; }
  [[nodiscard]] bool isInitialized() const;
  [[nodiscard]] bool isAnonymous() const { return session_.isAnonymous; }
  void setIsAnonymous(bool anonymous) { session_.isAnonymous = anonymous; }
  // A non-anonymous token from phone or e-mail sign-in is stored.
  [[nodiscard]] bool saveToken() const { return saveToken_; }
  void setSaveToken(bool save) { saveToken_ = save; }
  [[nodiscard]] const std::shared_ptr<ZymServerParams>& serverParams() const;
  [[nodiscard]] int activeConnects() const;
  [[nodiscard]] const QString& languageCode() const { return languageCode_; }
  void setLanguageCode(QString code) { languageCode_ = std::move(code); }
  [[nodiscard]] bool newTableLogic() const { return newTableLogic_; }
  void setNewTableLogic(bool on) { newTableLogic_ = on; }
  [[nodiscard]] ZymRemoteProviderKind remoteProviderKind() const {
    return ZymRemoteProviderKind::rest;
  }
  [[nodiscard]] const ZymProviderTimings& timings() const;
  void setTimings(const ZymProviderTimings& timings);

  // --- server address ---
  // "marnetto_SERVER_URL": the preference key of the chosen address.
  [[nodiscard]] QString paramName() const;
  // The stored address when listed, else the default, which is then stored.
  [[nodiscard]] QCoro::Task<> loadServerAddress();
  // Stores the address for the next load; the address in use stays.
  [[nodiscard]] QCoro::Task<> saveServerAddress(QString address);
  // Stores the last listed address of the group (the empty text when none has it).
  [[nodiscard]] QCoro::Task<> setServerByName(QString groupName);

  // "Authorization" (the token as is, when there is one), "X-Zym-Protocol-Version" "1",
  // "X-Zym-App-Version" (when known).
  [[nodiscard]] ZymHeaders getAuthorizationHeader() const;

  // --- calls ---
  // One named call (sign-in methods, server functions): completes with the answer's JSON
  // object. A status outside 200..299 is a ZymApiException with that code, not interpreted.
  [[nodiscard]] virtual QCoro::Task<nlohmann::ordered_json> baseRequest(
      QString function, QString method, QString url, ZymBaseRequestOptions options = {});
  // One object-API call, always a POST of `data`: completes with the decoded answer (list,
  // map, text or null). Statuses map to ZymApiException / ZymApiPermissionException; a 401
  // is handed to ZymUnauthorizedDispatch first. Never repeats.
  [[nodiscard]] virtual QCoro::Task<nlohmann::ordered_json> baseRequestList(
      QString function, ZymHeaders headers, QString method, nlohmann::ordered_json data,
      QString url, ZymListRequestOptions options = {});
  // Whether a failed call made during connect is worth another attempt: transport failures
  // and time-outs, never an HTTP status of 400 and above.
  [[nodiscard]] static bool shouldRetryAuthConnect(const std::exception_ptr& failure);

  // --- sign-in ---
  // Server address and stored token (group key, else the key of older versions).
  [[nodiscard]] QCoro::Task<> initialize();
  // The credential key of the current server group's token.
  [[nodiscard]] QString currentServerTokenKey() const;
  [[nodiscard]] QCoro::Task<> getCurrentServerToken();
  [[nodiscard]] QCoro::Task<> saveCurrentServerToken();
  [[nodiscard]] QCoro::Task<> resetCurrentServerToken();
  // Start-up: version check (not awaited), token check or anonymous sign-in, language, then
  // the sign-in page when anonymous, then the controller's data load.
  [[nodiscard]] virtual QCoro::Task<> connect(std::shared_ptr<ZymAuthController> controller);
  [[nodiscard]] QCoro::Task<> openLoginPage();
  [[nodiscard]] QCoro::Task<bool> logout(std::shared_ptr<ZymAuthController> controller);
  // The answer's error code; an API failure gives 0.
  [[nodiscard]] QCoro::Task<int> setLocale(QString locale);
  // 2 update required, 1 newer version exists, 0 up to date or unknown.
  [[nodiscard]] QCoro::Task<int> checkVersion(ZymOnRetry onRetry = {});
  [[nodiscard]] QCoro::Task<bool> checkToken(ZymOnRetry onRetry = {});
  [[nodiscard]] QCoro::Task<bool> anonymousLogin(ZymOnRetry onRetry = {});
  // Code check with a new password; failures become a failure answer (and showError).
  [[nodiscard]] QCoro::Task<ZymLoginResponse> phoneLogin(QString newPassword, QString phoneNumber,
                                                         QString securityCode);
  // Password sign-in, or a code request when the password is empty; failures pass on.
  [[nodiscard]] QCoro::Task<ZymLoginResponse> phoneLoginPassword(
      std::optional<ZymLoginType> loginType, QString phoneNumber, QString password);
  // One step of a social sign-in; failures become a failure answer.
  [[nodiscard]] QCoro::Task<ZymLoginResponse> requestSocialMethod(
      QString function, QString methodName, nlohmann::ordered_json parameters);
  // The address of a sign-in method: serverUri/authorizationApi/method.
  [[nodiscard]] QString authUrl(const QString& method) const;

  // --- replaceable texts and display ---
  using ShowError = std::function<QCoro::Task<>(QString text)>;
  // Shows a text to the user; by default only logs it.
  [[nodiscard]] static ShowError& showError();
  [[nodiscard]] static QString& textUpdateRequired();
  [[nodiscard]] static QString& textNewVersionAvailable();

 signals:
  // The token after every sign-in step that may change it.
  void tokenChanges(const QString& token);

 private:
  ZymSession session_;
  QString authorizationApi_ = QStringLiteral("Api/Auth");
  bool useZymAuthorization_ = true;
  bool onlineConnect_ = true;
  bool saveToken_ = true;
  std::function<QCoro::Task<>()> eventOpenLoginPage_;
  QString languageCode_;
  bool newTableLogic_ = true;
  std::unique_ptr<ZymServerAddress> address_;
  std::unique_ptr<ZymTokenStore> tokens_;
  std::unique_ptr<ZymHttpCalls> calls_;
  std::unique_ptr<ZymSignIn> signIn_;
  std::unique_ptr<ZymVersionCheck> versionCheck_;
  std::unique_ptr<ZymStartupConnect> startup_;
};

}  // namespace zym
