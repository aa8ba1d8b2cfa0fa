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

#include "data_framework/provider/zym_auth_records.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_server_params.h"

namespace credentials {
class CredentialStore;
}
namespace http {
class HttpClient;
}
namespace preferences {
class PreferenceStore;
}

namespace zym {

class ZymAuthController;
class ZymCancelToken;

// Headers of a call, sent in this order.
using ZymHeaders = std::vector<std::pair<QString, QString>>;

enum class ZymRemoteProviderKind { rest };

// The fixed durations of the provider; tests shorten them.
struct ZymProviderTimings final {
  std::chrono::milliseconds defaultConnectTimeout{15000};
  std::chrono::milliseconds defaultReceiveTimeout{120000};
  // Sign-in calls.
  std::chrono::milliseconds authRequestTimeout{15000};
  // Calls made while a connect runs: time-out and deadline of one attempt.
  std::chrono::milliseconds authConnectTimeout{5000};
  // Calls made while a connect runs: the wait between attempts.
  std::chrono::milliseconds authConnectDelayFactor{500};
  // Bound of the whole version check.
  std::chrono::milliseconds versionCheckBound{10000};
};

struct ZymDataProviderOptions final {
  // Opens the application's sign-in flow.
  std::function<QCoro::Task<>()> eventOpenLoginPage = {};
  QString languageCode = QStringLiteral("ru");
  // None: the process-wide stores.
  std::shared_ptr<preferences::PreferenceStore> preferences = nullptr;
  std::shared_ptr<credentials::CredentialStore> credentials = nullptr;
};

// Options of a single named call (baseRequest).
struct ZymBaseRequestOptions final {
  std::optional<ZymHeaders> headers = std::nullopt;
  // A JSON map: the query of a GET, the body of a POST.
  std::optional<nlohmann::ordered_json> params = std::nullopt;
  // Connect and receive time-out; none: 15 s and 120 s.
  std::optional<std::chrono::milliseconds> timeout = std::nullopt;
  bool autoRepeate = false;
  int autoRepeateCount = 1000;
  ZymOnRetry onRetry = {};
  // The request log shows only the keys of params (social sign-in payloads).
  bool maskAllParams = false;
};

// Options of an object-API call (baseRequestList).
struct ZymListRequestOptions final {
  // None: the current token of the flow.
  std::shared_ptr<ZymCancelToken> cancelToken = nullptr;
  // Query parameters, a JSON map.
  std::optional<nlohmann::ordered_json> params = std::nullopt;
};

// The framework's connection to the back-end: the server list and the address in use, the
// sign-in token, the headers of every call, and the HTTP calls of the whole framework with
// their time-outs, repeats and error mapping. Failures reach callers as ZymApiException
// (or ZymApiPermissionException) or ZymOperationCancelled. Held by std::shared_ptr (every
// record type shares it); a call in flight keeps it alive. UI thread only.
class ZymDataProvider : public QObject, public std::enable_shared_from_this<ZymDataProvider> {
  Q_OBJECT

 public:
  // Without arguments: no version and an empty server list (records that never call out).
  explicit ZymDataProvider(QString applicationVersion = {},
                           std::shared_ptr<ZymServerParams> serverParams = nullptr,
                           ZymDataProviderOptions options = {});
  ~ZymDataProvider() override;

  // --- state ---
  [[nodiscard]] const QString& token() const { return token_; }
  void setToken(QString token) { token_ = std::move(token); }
  [[nodiscard]] const QString& serverUri() const { return serverUri_; }
  void setServerUri(QString uri) { serverUri_ = std::move(uri); }
  [[nodiscard]] const QString& authorizationApi() const { return authorizationApi_; }
  void setAuthorizationApi(QString path) { authorizationApi_ = std::move(path); }
  [[nodiscard]] const QString& applicationName() const { return applicationName_; }
  [[nodiscard]] const QString& applicationVersion() const { return applicationVersion_; }
  [[nodiscard]] bool useZymAuthorization() const { return useZymAuthorization_; }
  void setUseZymAuthorization(bool on) { useZymAuthorization_ = on; }
  // Off: connect skips every server step (offline start).
  [[nodiscard]] bool onlineConnect() const { return onlineConnect_; }
  void setOnlineConnect(bool on) { onlineConnect_ = on; }
  [[nodiscard]] bool isInitialized() const { return isInitialized_; }
  [[nodiscard]] bool isAnonymous() const { return isAnonymous_; }
  void setIsAnonymous(bool anonymous) { isAnonymous_ = anonymous; }
  // A non-anonymous token from phone or e-mail sign-in is stored.
  [[nodiscard]] bool saveToken() const { return saveToken_; }
  void setSaveToken(bool save) { saveToken_ = save; }
  [[nodiscard]] const std::shared_ptr<ZymServerParams>& serverParams() const {
    return serverParams_;
  }
  [[nodiscard]] int activeConnects() const { return activeConnects_; }
  [[nodiscard]] const QString& languageCode() const { return languageCode_; }
  void setLanguageCode(QString code) { languageCode_ = std::move(code); }
  [[nodiscard]] bool newTableLogic() const { return newTableLogic_; }
  void setNewTableLogic(bool on) { newTableLogic_ = on; }
  [[nodiscard]] ZymRemoteProviderKind remoteProviderKind() const {
    return ZymRemoteProviderKind::rest;
  }
  [[nodiscard]] const ZymProviderTimings& timings() const { return timings_; }
  void setTimings(const ZymProviderTimings& timings) { timings_ = timings; }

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
  // The options of a connect step (token check, anonymous sign-in): the sign-in time-out and
  // repeats, fewer while a connect is already under way.
  [[nodiscard]] ZymBaseRequestOptions connectStepOptions(ZymOnRetry onRetry) const;
  struct AttemptSetup;
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> baseRequestAttempt(
      QString function, QString method, QString url, ZymBaseRequestOptions options,
      std::optional<std::chrono::milliseconds> deadline);
  [[nodiscard]] bool isAuthConnectCall(const QString& function) const;
  void notifyTokenChanged();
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
  // Writes the token under the current server group's key.
  [[nodiscard]] QCoro::Task<> storeToken(QString token);
  // Stores the token without making the caller wait; a refusal is logged.
  void startStoringToken(const QString& token);
  [[nodiscard]] QCoro::Task<> storeTokenQuietly(QString token);
  [[nodiscard]] QCoro::Task<std::optional<QString>> readCredential(QString key);
  // Removes what an older version left under the key in the preferences; failures are logged.
  void removePlainCopy(const QString& key);
  // The group token key and the key of older versions.
  [[nodiscard]] QStringList tokenKeys() const;
  [[nodiscard]] QCoro::Task<int> checkVersionOnce();
  [[nodiscard]] http::HttpClient& httpClient();
  [[nodiscard]] preferences::PreferenceStore& preferenceStore();
  [[nodiscard]] credentials::CredentialStore& credentialStore();

  QString token_;
  QString serverUri_;
  QString authorizationApi_ = QStringLiteral("Api/Auth");
  QString applicationName_ = QStringLiteral("marnetto");
  QString applicationVersion_;
  bool useZymAuthorization_ = true;
  bool onlineConnect_ = true;
  bool isInitialized_ = false;
  bool isAnonymous_ = true;
  bool saveToken_ = true;
  std::function<QCoro::Task<>()> eventOpenLoginPage_;
  std::shared_ptr<ZymServerParams> serverParams_;
  int activeConnects_ = 0;
  QString languageCode_;
  bool newTableLogic_ = true;
  ZymProviderTimings timings_;
  std::shared_ptr<preferences::PreferenceStore> preferences_;
  std::shared_ptr<credentials::CredentialStore> credentials_;
  std::unique_ptr<http::HttpClient> httpClient_;
};

}  // namespace zym
