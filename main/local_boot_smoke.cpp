#include "main/local_boot_smoke.h"

#include "main/boot_smoke_log.h"
#include "main/local_boot_http_overrides.h"
#include "main/wait_at_least.h"
#include "main/zelvaro_app.h"
#include "observability/boot_telemetry.h"
#include "platform/engine/app_context.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/uncaught_errors.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace zelvaro_main {
namespace {

const QString kFailPrefix = QStringLiteral("[BOOT][FAIL] ");

// Everything the smoke zone needs after the entry has returned; it lives as long as the
// process, like the handlers that refer to it.
struct SmokeZone {
  explicit SmokeZone(const QString& logPath) : log(logPath) {}

  void fail(const QString& line) {
    failed = true;
    log.append(line);
  }

  void failWith(const std::exception_ptr& error) {
    fail(kFailPrefix + runtime::exceptionTypeName(error));
    const QString message = runtime::exceptionMessage(error);
    if (!message.isEmpty()) {
      log.append(message);
    }
  }

  BootSmokeLog log;
  std::atomic_bool failed{false};
};

SmokeZone* activeZone = nullptr;

// Qt's own messages: ordinary ones are lines of the log; critical and fatal ones are
// failures of the UI layer.
void routeQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (!activeZone) {
    return;
  }
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    activeZone->fail(kFailPrefix + QStringLiteral("QtCriticalMsg"));
    activeZone->log.append(message);
    return;
  }
  activeZone->log.append(message);
}

void enterZone(SmokeZone* zone) {
  activeZone = zone;
  runtime::setPrintSink([zone](const QString& line) { zone->log.append(line); });
  runtime::setUncaughtErrorHandler(
      [zone](runtime::ErrorOrigin, std::exception_ptr error) { zone->failWith(error); });
  qInstallMessageHandler(routeQtMessage);
}

}  // namespace

[[nodiscard]] QCoro::Task<> runWindowsLocalBootSmoke(engine::AppContext* context) {
  const QString logPath = qEnvironmentVariable("ZELVARO_BOOT_SMOKE_LOG");
  if (logPath.isEmpty()) {
    throw runtime::StateError(QStringLiteral("Boot smoke log missing"));
  }

  auto* zone = new SmokeZone(logPath);  // kept for the life of the process
  if (!zone->log.isOpen()) {
    // Whoever started the test reads only the log: a run that cannot write it would look
    // like one that never finished.
    std::fprintf(stderr, "[BOOT] cannot write the boot smoke log %s: %s\n", qUtf8Printable(logPath),
                 qUtf8Printable(zone->log.errorString()));
    std::fflush(stderr);
    delete zone;
    QCoreApplication::exit(kUnwritableLogExitCode);
    co_return;
  }
  enterZone(zone);

  try {
    zone->log.append(QStringLiteral("[BOOT] ZELVARO_LOCAL_BOOT_SMOKE_V1"));
    http::HttpOverrides::install(std::make_shared<LocalBootHttpOverrides>([zone] {
      zone->fail(kFailPrefix + QStringLiteral("network client attempted during local smoke"));
    }));

    observability::BootTelemetry::start();

    auto* root = new ZelvaroApp(/*localBootSmoke=*/true);
    root->initialize();
    co_await root->socialWebViewReady();
    context->runApp(root);

    co_await context->endOfNextFrame();
    co_await waitAtLeast(std::chrono::seconds(1));

    if (!zone->failed) {
      observability::BootTelemetry::done(
          QStringLiteral("Windows local initialization and first frame"));
    }
  } catch (...) {
    zone->failWith(std::current_exception());
  }
}

}  // namespace zelvaro_main
