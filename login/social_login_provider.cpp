#include "login/social_login_provider.h"

#include "data_framework/provider/zym_data_provider.h"
#include "l10n/app_language.h"
#include "login/social_login_attempts.h"
#include "platform/runtime/debug_print.h"

#include <QDesktopServices>
#include <QUrl>

namespace login {
namespace {

QString methodOrUnknown(const QString& method) {
  return method.isEmpty() ? QStringLiteral("unknown method") : method;
}

}  // namespace

SocialLoginProvider::SocialLoginProvider(std::shared_ptr<zym::ZymDataProvider> provider)
    : provider_(std::move(provider)) {}

QCoro::Task<bool> SocialLoginProvider::processLogin(std::shared_ptr<SocialAuthType> kind,
                                                    QWidget* context, OpenUrl openUrl) {
  if (!kind->isConfigured()) {
    throw ZymSocialLoginException(
        l10n::AppLanguage::current().social_login_not_configured(kind->socialName()),
        kind->useNativeAuth() ? kind->verifyMethodName() : kind->requestMethodName(), 0);
  }
  std::optional<ZymSocialLoginResponse> response;
  if (!kind->useNativeAuth()) {
    const QString method = kind->requestMethodName();
    nlohmann::ordered_json body = kind->requestParams();
    if (kind->checksReturnedState()) {
      const auto state = body.find("state");
      const QString sent = state != body.end() && state->is_string()
                               ? QString::fromStdString(state->get<std::string>())
                               : QString();
      auto remember = SocialLoginAttempts::remember(kind->key(), sent);
      co_await std::move(remember);
    }
    auto request = provider_->requestSocialMethod(kind->requestFunction(), method, std::move(body));
    const zym::ZymLoginResponse answer = co_await std::move(request);
    if (answer.isError) {
      const QString message =
          !answer.errorMessage.isEmpty()
              ? answer.errorMessage
              : QStringLiteral("Authorization request failed (%1, errorCode %2)")
                    .arg(methodOrUnknown(method))
                    .arg(answer.errorCode);
      throw ZymSocialLoginException(message, method, answer.errorCode);
    }
    if (answer.errorMessage.startsWith(QLatin1String("https://"))) {
      if (!kind->acceptsSignInAddress(answer.errorMessage)) {
        // The server may only send the user to the provider the deployment named.
        runtime::debugPrint(QStringLiteral("[social-login] %1: sign-in address off the "
                                           "provider's origin refused")
                                .arg(kind->key()));
        throw ZymSocialLoginException(
            l10n::AppLanguage::current().social_login_foreign_address(kind->socialName()), method,
            0);
      }
      auto open = openUrl(answer.errorMessage);
      response = co_await std::move(open);
    }
  } else {
    auto native = kind->performNativeAuth(context, provider_);
    response = co_await std::move(native);
  }
  auto verify = processVerify(std::move(kind), std::move(response));
  co_return co_await std::move(verify);
}

QCoro::Task<bool> SocialLoginProvider::processVerify(
    std::shared_ptr<SocialAuthType> kind, std::optional<ZymSocialLoginResponse> response) {
  if (!response) co_return false;
  const QString method = kind->verifyMethodName();
  if (kind->checksReturnedState()) {
    auto check = SocialLoginAttempts::check(kind->key(), response->state, method);
    co_await std::move(check);
  }
  nlohmann::ordered_json body = kind->getVerifyParams(*response);
  auto request = provider_->requestSocialMethod(kind->verifyFunction(), method, std::move(body));
  const zym::ZymLoginResponse answer = co_await std::move(request);
  if (answer.errorCode == 0 && !answer.isAnonymous) co_return true;
  QString message = answer.errorMessage;
  if (message.isEmpty()) {
    message = answer.errorCode != 0
                  ? QStringLiteral("Authorization verify failed (%1, errorCode %2)")
                        .arg(methodOrUnknown(method))
                        .arg(answer.errorCode)
                  : QStringLiteral("Authorization verify returned anonymous session (%1)")
                        .arg(methodOrUnknown(method));
  }
  throw ZymSocialLoginException(message, method, answer.errorCode);
}

bool openInExternalBrowser(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() ||
      (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
    return false;
  }
  try {
    return QDesktopServices::openUrl(url);
  } catch (...) {
    return false;
  }
}

SocialLoginProvider::OpenUrl externalBrowserOpenUrl() {
  return [](QString url) -> QCoro::Task<std::optional<ZymSocialLoginResponse>> {
    if (!openInExternalBrowser(url)) {
      runtime::debugPrint(QStringLiteral("[social-login] external browser did not open"));
    }
    co_return std::nullopt;
  };
}

}  // namespace login
