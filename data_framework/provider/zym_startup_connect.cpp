#include "data_framework/provider/zym_startup_connect.h"

#include "data_framework/provider/zym_auth_controller.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/provider/zym_sign_in.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_http_calls.h"
#include "platform/runtime/debug_print.h"

namespace zym {
namespace {

// Counts a running connect for the auth-connect rules, also when it fails.
class ActiveConnect final {
 public:
  explicit ActiveConnect(ZymHttpCalls& calls) : calls_(calls) { calls_.connectStarted(); }
  ~ActiveConnect() { calls_.connectEnded(); }
  ActiveConnect(const ActiveConnect&) = delete;
  ActiveConnect& operator=(const ActiveConnect&) = delete;

 private:
  ZymHttpCalls& calls_;
};

[[nodiscard]] QCoro::Task<> showVersionNotice(std::shared_ptr<ZymDataProvider> provider,
                                              std::shared_ptr<ZymAuthController> controller) {
  auto check = provider->checkVersion(ZymSignIn::retryCallbackOf(controller));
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

}  // namespace

ZymStartupConnect::ZymStartupConnect(ZymDataProvider& provider, ZymHttpCalls& calls)
    : provider_(&provider), calls_(&calls) {}

QCoro::Task<> ZymStartupConnect::connect(std::shared_ptr<ZymAuthController> controller) {
  const ActiveConnect active(*calls_);
  if (!provider_->isInitialized()) {
    auto initializing = provider_->initialize();
    co_await std::move(initializing);
  }
  if (provider_->onlineConnect() && !provider_->serverUri().isEmpty()) {
    if (const auto shared = provider_->weak_from_this().lock()) {
      startVersionNotice(shared, controller);
    }
    auto signIn = establishToken(controller);
    co_await std::move(signIn);
    auto locale = provider_->setLocale(provider_->languageCode());
    co_await std::move(locale);
  }
  if (provider_->onlineConnect() && provider_->isAnonymous() && !provider_->serverUri().isEmpty()) {
    auto opening = provider_->openLoginPage();
    co_await std::move(opening);
  }
  if (controller) {
    auto loading = controller->loadProviderData();
    co_await std::move(loading);
  }
}

QCoro::Task<> ZymStartupConnect::establishToken(std::shared_ptr<ZymAuthController> controller) {
  const ZymOnRetry onRetry = ZymSignIn::retryCallbackOf(controller);
  bool signInAnonymously = provider_->token().isEmpty();
  if (!signInAnonymously) {
    try {
      auto check = provider_->checkToken(onRetry);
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
    auto signIn = provider_->anonymousLogin(onRetry);
    co_await std::move(signIn);
  }
}

}  // namespace zym
