#include "controls/zym_future_progress_exception.h"

#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/transport/zym_api_exception.h"

#include <QTimer>

namespace zym {

void showFailureLater(std::exception_ptr failure) {
  QTimer::singleShot(0, [failure] {
    ZymControllerHooks& hooks = ZymControllerHooks::current();
    try {
      std::rethrow_exception(failure);
    } catch (const ZymApiException& api) {
      if (hooks.showException) {
        hooks.showException(api);
      } else if (hooks.showErrorByString) {
        hooks.showErrorByString(api.error().message.value_or(api.toString()));
      }
    } catch (const std::exception& other) {
      if (hooks.showErrorByString) hooks.showErrorByString(QString::fromUtf8(other.what()));
    } catch (...) {
      if (hooks.showErrorByString) hooks.showErrorByString(QStringLiteral("Unknown error"));
    }
  });
}

}  // namespace zym
