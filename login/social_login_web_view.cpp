#include "login/social_login_web_view.h"

#include "platform/runtime/errors.h"

namespace login {

QCoro::Task<bool> ZymSocialLoginWidget::init(ErrorCallback onError) {
  if (onError) {
    onError(std::make_exception_ptr(
                runtime::StateError(QStringLiteral("no embedded web engine in this build"))),
            QStringLiteral("available_version"));
  }
  co_return false;
}

}  // namespace login
