#include "login/sign_in_installation.h"

#include "login/session_guard.h"
#include "login/social_auth_types.h"
#include "login/social_login_provider.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/sign_in_hooks.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/snack_bar_service.h"
#include "platform/runtime/debug_print.h"

#include <QPointer>

namespace login {
namespace {

void showRefusal(const QString& text) {
  static QPointer<routing::SnackBarService> service;
  if (!service) service = new routing::SnackBarService();
  routing::SnackBarMessage message;
  message.text = text;
  message.background = QColor(0xFFFFCDD2u);  // error
  message.duration = std::chrono::seconds(5);
  service->show(std::move(message));
}

}  // namespace

void installSignIn() {
  SessionGuard::install();
  model::SignInHooks& hooks = model::SignInHooks::installed();
  hooks.verifySocialCallback = &verifySocialLinkAnswer;
  hooks.onUserReady = &SessionGuard::onUserReady;
}

QCoro::Task<bool> verifySocialLinkAnswer(model::EDeepLinkMode mode,
                                         QMap<QString, QString> response) {
  std::shared_ptr<SocialAuthType> kind;
  if (mode == model::EDeepLinkMode::vkAuthUser) {
    kind = std::make_shared<VkIdAuth>();
  } else if (mode == model::EDeepLinkMode::googleAuthUser) {
    kind = std::make_shared<GoogleAuth>();
  } else {
    co_return false;
  }
  auto* controller = reactive::ControllerRegistry::instance().find<model::DataController>();
  if (!controller || !controller->bootProvider()) co_return false;
  nlohmann::ordered_json answer = nlohmann::ordered_json::object();
  const QString deviceId =
      response.value(QStringLiteral("deviceId"), response.value(QStringLiteral("device_id")));
  answer["state"] = response.value(QStringLiteral("state")).toStdString();
  answer["code"] = response.value(QStringLiteral("code")).toStdString();
  answer["device_id"] = deviceId.toStdString();
  answer["loginType"] = response.value(QStringLiteral("loginType")).toStdString();
  SocialLoginProvider provider(controller->bootProvider());
  try {
    auto verify = provider.processVerify(kind, ZymSocialLoginResponse::fromJson(answer));
    co_return co_await std::move(verify);
  } catch (const ZymSocialLoginException& refusal) {
    runtime::debugPrint(QStringLiteral("[social-login] ") + refusal.toString());
    showRefusal(refusal.message());
    throw;
  }
}

}  // namespace login
