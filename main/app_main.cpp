#include "main/app_main.h"

#include "main/local_boot_smoke.h"
#include "main/zelvaro_app.h"
#include "observability/boot_telemetry.h"
#include "platform/engine/app_context.h"
#include "platform/http/http_overrides.h"
#include "platform/runtime/debug_print.h"
#include "service/instance_config.h"

namespace zelvaro_main {

bool isBootSmokeValue(const QByteArray& value, bool isSet) { return isSet && value == "1"; }

[[nodiscard]] QCoro::Task<> appMain(engine::AppContext* context) {
  if (isBootSmokeValue(qgetenv("ZELVARO_BOOT_SMOKE"),
                       qEnvironmentVariableIsSet("ZELVARO_BOOT_SMOKE"))) {
    co_await runWindowsLocalBootSmoke(context);
    co_return;
  }

  runtime::debugPrint(QStringLiteral("[main] start native"));
  co_await service::InstanceConfig::ensureResolved();
  observability::BootTelemetry::start();
  http::HttpOverrides::install(std::make_shared<http::PlatformHttpOverrides>());

  const QString initialRoute = QStringLiteral("/");
  runtime::debugPrint(QStringLiteral("[main] runApp with initial=%1").arg(initialRoute));
  observability::BootTelemetry::step(QStringLiteral("main: runApp"));

  auto* root = new ZelvaroApp(/*localBootSmoke=*/false);
  root->initialize();
  context->runApp(root);
}

}  // namespace zelvaro_main
