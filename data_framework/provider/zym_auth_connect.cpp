// Start-up sign-in: version check, token check or anonymous sign-in, language, sign-out.
#include <QTimer>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/provider/zym_auth_controller.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/provider/zym_data_provider.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

namespace zym {
namespace {

// Counts a running connect for the auth-connect rules, also when it fails.
class ActiveConnect final {
 public:
  explicit ActiveConnect(int& count) : count_(count) { ++count_; }
  ~ActiveConnect() { --count_; }
  ActiveConnect(const ActiveConnect&) = delete;
  ActiveConnect& operator=(const ActiveConnect&) = delete;

 private:
  int& count_;
};

ZymOnRetry retryCallbackOf(const std::shared_ptr<ZymAuthController>& controller) {
  if (!controller) {
    return {};
  }
  return [controller](std::exception_ptr failure) { return controller->onRetry(failure); };
}

QCoro::Task<> showVersionNotice(std::shared_ptr<ZymDataProvider> provider,
                                std::shared_ptr<ZymAuthController> controller) {
  auto check = provider->checkVersion(retryCallbackOf(controller));
  const int result = co_await std::move(check);
  if (!controller) {
    co_return;
  }
  try {
    if (result == 1 || result == 2) {
      auto shown =
          controller->showErrorByString(result == 2 ? ZymDataProvider::textUpdateRequired()
                                                    : ZymDataProvider::textNewVersionAvailable());
      co_await std::move(shown);
    }
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] version notice failed: ") +
                        QString::fromUtf8(e.what()));
  }
}

void startVersionNotice(const std::shared_ptr<ZymDataProvider>& provider,
                        const std::shared_ptr<ZymAuthController>& controller) {
  auto running = showVersionNotice(provider, controller);
  Q_UNUSED(running);
}

// Query maps are built outside coroutines: GCC 12 mishandles braced initialiser lists in
// coroutine bodies.
nlohmann::ordered_json versionQuery(const QString& version) {
  return nlohmann::ordered_json{{"model", ""},         {"manufacturer", ""},
                                {"versionOS", ""},     {"platform", "windows"},
                                {"appId", "marnetto"}, {"version", version.toStdString()}};
}

nlohmann::ordered_json singleQuery(const char* key, const QString& value) {
  nlohmann::ordered_json query = nlohmann::ordered_json::object();
  query[key] = value.toStdString();
  return query;
}

}  // namespace

QCoro::Task<> ZymDataProvider::connect(std::shared_ptr<ZymAuthController> controller) {
  const auto keepAlive = weak_from_this().lock();
  const ActiveConnect active(activeConnects_);
  if (!isInitialized_) {
    co_await initialize();
  }
  if (onlineConnect_ && !serverUri_.isEmpty()) {
    if (keepAlive) {
      startVersionNotice(keepAlive, controller);
    }
    const ZymOnRetry onRetry = retryCallbackOf(controller);
    bool signInAnonymously = token_.isEmpty();
    if (!signInAnonymously) {
      try {
        auto check = checkToken(onRetry);
        co_await std::move(check);
      } catch (const ZymApiException& e) {
        if (e.error().code == 401) {
          signInAnonymously = true;
        } else if (e.error().errorType) {
          throw;
        }
        // An error code of the check's own answer keeps the stored token in use.
      }
    }
    if (signInAnonymously) {
      auto signIn = anonymousLogin(onRetry);
      co_await std::move(signIn);
    }
    auto locale = setLocale(languageCode_);
    co_await std::move(locale);
  }
  if (onlineConnect_ && isAnonymous_ && !serverUri_.isEmpty()) {
    co_await openLoginPage();
  }
  if (controller) {
    co_await controller->loadProviderData();
  }
}

QCoro::Task<> ZymDataProvider::openLoginPage() {
  const auto keepAlive = weak_from_this().lock();
  if (eventOpenLoginPage_) {
    co_await eventOpenLoginPage_();
  }
}

QCoro::Task<int> ZymDataProvider::checkVersion(ZymOnRetry onRetry) {
  (void)onRetry;  // one attempt: nothing is ever repeated
  return checkVersionOnce();
}

QCoro::Task<int> ZymDataProvider::checkVersionOnce() {
  const auto keepAlive = weak_from_this().lock();
  // The whole check is bounded: its own token is cancelled when the bound passes.
  const auto bound = ZymCancelToken::create();
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [bound] { bound->calcel(); });
  timer.start(timings_.versionCheckBound);
  ZymBaseRequestOptions options;
  options.headers = getAuthorizationHeader();
  options.params = versionQuery(applicationVersion_);
  int result = 0;
  try {
    std::function<QCoro::Task<nlohmann::ordered_json>()> call = [this, options] {
      return baseRequest(QStringLiteral("CheckVersion"), QStringLiteral("GET"),
                         authUrl(QStringLiteral("CheckVersion")), options);
    };
    auto bounded = ZymCancelToken::runScoped<nlohmann::ordered_json>(bound, std::move(call));
    const nlohmann::ordered_json answer = co_await std::move(bounded);
    result = ZymLoginResponse::parse(answer).errorCode;
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] version check: ") + QString::fromUtf8(e.what()));
  }
  co_return result;
}

ZymBaseRequestOptions ZymDataProvider::connectStepOptions(ZymOnRetry onRetry) const {
  ZymBaseRequestOptions options;
  options.timeout = timings_.authRequestTimeout;
  options.autoRepeate = true;
  options.autoRepeateCount = activeConnects_ > 0 ? 3 : 10;
  options.onRetry = std::move(onRetry);
  return options;
}

QCoro::Task<bool> ZymDataProvider::checkToken(ZymOnRetry onRetry) {
  const auto keepAlive = weak_from_this().lock();
  ZymBaseRequestOptions options = connectStepOptions(std::move(onRetry));
  options.headers = getAuthorizationHeader();
  options.params = singleQuery("firebaseToken", QString());
  auto call = baseRequest(QStringLiteral("CheckToken"), QStringLiteral("GET"),
                          authUrl(QStringLiteral("CheckToken")), options);
  const nlohmann::ordered_json json = co_await std::move(call);
  const ZymLoginResponse answer = ZymLoginResponse::parse(json);
  if (answer.errorCode != 0 && answer.errorCode != 402) {
    throw ZymApiException(ZymApiError{.code = answer.errorCode});
  }
  auto commit = commitSignIn(answer, TokenKeeping::none);  // checked, not stored again
  co_await std::move(commit);
  co_return true;
}

QCoro::Task<bool> ZymDataProvider::anonymousLogin(ZymOnRetry onRetry) {
  const auto keepAlive = weak_from_this().lock();
  ZymBaseRequestOptions options = connectStepOptions(std::move(onRetry));
  auto call = baseRequest(QStringLiteral("AnonymousLogin"), QStringLiteral("GET"),
                          authUrl(QStringLiteral("AnonymousLogin")), options);
  const nlohmann::ordered_json json = co_await std::move(call);
  // The anonymous token is used as it comes and never stored.
  auto commit = commitSignIn(ZymLoginResponse::parse(json), TokenKeeping::none);
  co_await std::move(commit);
  co_return true;
}

QCoro::Task<int> ZymDataProvider::setLocale(QString locale) {
  const auto keepAlive = weak_from_this().lock();
  ZymBaseRequestOptions options;
  options.headers = getAuthorizationHeader();
  options.params = singleQuery("locale", locale);
  options.timeout = timings_.authRequestTimeout;
  int result = 0;
  try {
    auto call = baseRequest(QStringLiteral("SetLocale"), QStringLiteral("GET"),
                            authUrl(QStringLiteral("SetLocale")), options);
    const nlohmann::ordered_json json = co_await std::move(call);
    result = ZymLoginResponse::parse(json).errorCode;
  } catch (const ZymApiException&) {
    result = 0;
  }
  co_return result;
}

QCoro::Task<bool> ZymDataProvider::logout(std::shared_ptr<ZymAuthController> controller) {
  const auto keepAlive = weak_from_this().lock();
  ZymBaseRequestOptions options;
  options.headers = getAuthorizationHeader();
  try {
    auto call = baseRequest(QStringLiteral("Logout"), QStringLiteral("GET"),
                            authUrl(QStringLiteral("Logout")), options);
    co_await std::move(call);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("ERROR logout: ") + QString::fromUtf8(e.what()));
  }
  co_await resetCurrentServerToken();
  if (!isAnonymous_) {
    isAnonymous_ = true;
    token_.clear();
  }
  notifyTokenChanged();
  auto signIn = anonymousLogin(retryCallbackOf(controller));
  co_await std::move(signIn);
  co_return true;
}

}  // namespace zym
