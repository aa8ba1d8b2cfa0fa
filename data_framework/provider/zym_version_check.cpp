#include "data_framework/provider/zym_version_check.h"

#include <QTimer>
#include <functional>
#include <nlohmann/json.hpp>

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/provider/zym_login_response.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "platform/runtime/debug_print.h"

namespace zym {
namespace {

// Built outside the coroutine: GCC 12 mishandles braced initialiser lists in coroutine bodies.
nlohmann::ordered_json versionQuery(const QString& version) {
  return nlohmann::ordered_json{{"model", ""},         {"manufacturer", ""},
                                {"versionOS", ""},     {"platform", "windows"},
                                {"appId", "marnetto"}, {"version", version.toStdString()}};
}

}  // namespace

ZymVersionCheck::ZymVersionCheck(ZymDataProvider& provider) : provider_(&provider) {}

QCoro::Task<int> ZymVersionCheck::check() {
  // The whole check is bounded: its own token is cancelled when the bound passes.
  const auto bound = ZymCancelToken::create();
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [bound] { bound->cancel(); });
  timer.start(provider_->timings().versionCheckBound);
  ZymBaseRequestOptions options;
  options.headers = provider_->getAuthorizationHeader();
  options.params = versionQuery(provider_->applicationVersion());
  int result = 0;
  try {
    std::function<QCoro::Task<nlohmann::ordered_json>()> call = [provider = provider_, options] {
      return provider->baseRequest(QStringLiteral("CheckVersion"), QStringLiteral("GET"),
                                   provider->authUrl(QStringLiteral("CheckVersion")), options);
    };
    auto bounded = ZymCancelToken::runScoped<nlohmann::ordered_json>(bound, std::move(call));
    const nlohmann::ordered_json answer = co_await std::move(bounded);
    result = static_cast<int>(ZymLoginResponse::parse(answer).errorCode);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] version check: ") + QString::fromUtf8(e.what()));
  }
  co_return result;
}

}  // namespace zym
