#include "observability/ui_freeze_telemetry.h"

#include "observability/crash_reports.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace observability {
namespace {

QTimer* watchdog = nullptr;

}  // namespace

std::chrono::milliseconds UiFreezeTelemetry::stallOf(std::chrono::milliseconds sinceLastTick) {
  const auto late = sinceLastTick - kTick;
  return late > kThreshold ? late : std::chrono::milliseconds{0};
}

void UiFreezeTelemetry::start() {
  if (watchdog != nullptr || QCoreApplication::instance() == nullptr) return;
  watchdog = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(watchdog, &QTimer::timeout, watchdog, [clock] {
    const auto since = std::chrono::milliseconds{clock->restart()};
    const auto stall = stallOf(since);
    if (stall.count() == 0) return;
    CrashReportBreadcrumb crumb;
    crumb.category = QStringLiteral("ui.freeze");
    crumb.message = QStringLiteral("UI thread blocked for %1 ms").arg(stall.count());
    crumb.data = {{QStringLiteral("ms"), static_cast<qlonglong>(stall.count())}};
    crumb.level = CrashReportLevel::warning;
    CrashReports::addBreadcrumb(std::move(crumb));
  });
  QObject::connect(watchdog, &QObject::destroyed, [] { watchdog = nullptr; });
  watchdog->start(kTick);
}

bool UiFreezeTelemetry::isRunning() { return watchdog != nullptr; }

}  // namespace observability
