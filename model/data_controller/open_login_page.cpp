#include "model/data_controller/open_login_page.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/provider/zym_login_response.h"
#include "platform/runtime/debug_print.h"

namespace model {

QCoro::Task<> openLoginPage(const OpenLoginPageServices& services) {
  if (services.offlineStartInProgress()) {
    co_await services.rejectOfflineStart();
  }
  const nlohmann::ordered_json answer = co_await services.phoneLoginTemp();
  if (!answer.is_array() || answer.empty()) {
    runtime::debugPrint(
        QStringLiteral("[DataController] openLoginPage: phoneLoginTemp returned empty — skipping "
                       "anonymous login"));
    co_return;
  }
  const auto response = zym::ZymLoginResponse::parse(answer.front());
  zym::ZymDataProvider& provider = *services.provider;
  if (!response.isError && response.errorCode == 0) {
    provider.setToken(response.token);
    provider.setIsAnonymous(response.isAnonymous);
  }
  if (!provider.isAnonymous() && services.rememberToken()) {
    co_await services.saveCurrentServerToken();
  }
}

}  // namespace model
