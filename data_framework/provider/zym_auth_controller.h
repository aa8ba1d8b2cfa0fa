#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>

namespace zym {

// What connect and logout need of the application's central controller.
class ZymAuthController {
 public:
  virtual ~ZymAuthController() = default;

  // Told of the failure before a sign-in call is repeated (by default a controller shows it
  // as its error status).
  [[nodiscard]] virtual QCoro::Task<> onRetry(std::exception_ptr failure) = 0;
  // Shows a text to the user as an error display.
  [[nodiscard]] virtual QCoro::Task<> showErrorByString(QString text) = 0;
  // The start-up data load; connect ends with it.
  [[nodiscard]] virtual QCoro::Task<> loadProviderData() = 0;
};

}  // namespace zym
