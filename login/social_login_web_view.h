#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

namespace login {

// The embedded web view in which social providers' sign-in pages would open.
class ZymSocialLoginWidget final {
 public:
  // Told why the web view cannot be used: the error and the stage of initialisation that
  // failed.
  using ErrorCallback = std::function<void(std::exception_ptr error, const QString& stage)>;

  ZymSocialLoginWidget() = delete;

  // Prepares the web view; false when it cannot be used, in which case sign-in pages open
  // in the external browser. This build has no embedded web engine, so the answer is false
  // and the callback hears why.
  [[nodiscard]] static QCoro::Task<bool> init(ErrorCallback onError);
};

}  // namespace login
