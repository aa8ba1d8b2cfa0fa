#include "observability/boot_telemetry.h"

#include "observability/boot_stages.h"
#include "observability/crash_reports.h"
#include "platform/runtime/app_version.h"
#include "platform/runtime/debug_print.h"

#include <QJsonObject>
#include <QStringList>

namespace observability {
namespace {

struct State {
  std::shared_ptr<BootClock> clock = std::make_shared<SystemBootClock>();
  std::optional<QDateTime> startedAt;
  qint64 stoppedAtMs = 0;
  bool running = false;
  bool done = false;
  bool hangReported = false;
  QString lastStep;
  std::unique_ptr<BootTimer> watchdog;
  qint64 armedAtMs = 0;
};

State& state() {
  static State instance;
  return instance;
}

qint64 elapsedMs() {
  const State& s = state();
  if (!s.running || !s.startedAt) {
    return s.stoppedAtMs;
  }
  return s.startedAt->msecsTo(s.clock->now());
}

QString currentStageName() { return bootStageName(BootStages::instance().current().stage); }

void onWatchdog() {
  State& s = state();
  s.watchdog.reset();
  if (s.done || s.hangReported) {
    return;
  }
  const qint64 elapsed = elapsedMs();
  const qint64 sinceArmed = elapsed - s.armedAtMs;
  const qint64 seconds = elapsed / 1000;
  if (!BootTelemetry::isPlausibleHang(std::chrono::milliseconds(sinceArmed))) {
    runtime::debugPrint(
        QStringLiteral("[BOOT][HANG] watchdog приехал через %1s (троттлинг таймера) — не репортим")
            .arg(sinceArmed / 1000));
    return;
  }
  s.hangReported = true;
  runtime::debugPrint(
      QStringLiteral("[BOOT][HANG] завис на шаге \"%1\" спустя %2s").arg(s.lastStep).arg(seconds));
  CrashReportScope scope;
  scope.fingerprint = {QStringLiteral("boot-hang"), s.lastStep};
  scope.tags = {{QStringLiteral("boot.hang"), QStringLiteral("true")},
                {QStringLiteral("boot.lastStep"), s.lastStep},
                {QStringLiteral("boot.stage"), currentStageName()}};
  scope.contexts.insert(QStringLiteral("boot"),
                        QJsonObject{{QStringLiteral("lastStep"), s.lastStep},
                                    {QStringLiteral("elapsedSec"), seconds}});
  CrashReports::captureMessage(QStringLiteral("boot hang"), CrashReportLevel::warning,
                               std::move(scope));
}

}  // namespace

QString formatBootData(const QVariantMap& data) {
  QStringList entries;
  for (auto it = data.cbegin(); it != data.cend(); ++it) {
    entries << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
  }
  return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool BootTelemetry::isPlausibleHang(std::chrono::milliseconds sinceArmed) {
  return sinceArmed <= kPlausibleHangLimit;
}

void BootTelemetry::setClock(std::shared_ptr<BootClock> clock) {
  state().clock = clock ? std::move(clock) : std::make_shared<SystemBootClock>();
}

void BootTelemetry::resetForTesting() {
  State& s = state();
  s.watchdog.reset();
  s.startedAt.reset();
  s.stoppedAtMs = 0;
  s.running = false;
  s.done = false;
  s.hangReported = false;
  s.lastStep.clear();
  s.armedAtMs = 0;
}

void BootTelemetry::start() {
  State& s = state();
  if (s.running) {
    return;
  }
  s.startedAt = s.clock->now();
  s.running = true;
  s.done = false;
  s.hangReported = false;
  s.watchdog.reset();
  s.armedAtMs = 0;
  s.watchdog = s.clock->schedule(kHangAfter, onWatchdog);
  const QString version = QString::fromLatin1(runtime::kAppVersionText);
  runtime::debugPrint(
      QStringLiteral("==================== [BOOT] app version: %1 ====================")
          .arg(version));
  CrashReports::setTag(QStringLiteral("app.version"), version);
  step(QStringLiteral("start"));
}

void BootTelemetry::step(const QString& name, const QVariantMap& data) {
  State& s = state();
  s.lastStep = name;
  QString line = QStringLiteral("[BOOT] +%1ms  %2").arg(elapsedMs()).arg(name);
  if (!data.isEmpty()) {
    line += QStringLiteral("  ") + formatBootData(data);
  }
  runtime::debugPrint(line);
  CrashReports::addBreadcrumb({name, QStringLiteral("boot"), data, CrashReportLevel::info,
                               QDateTime::currentDateTimeUtc()});
}

void BootTelemetry::done(const QString& reason) {
  State& s = state();
  if (s.done) {
    return;
  }
  s.done = true;
  s.watchdog.reset();
  BootStages::instance().finish(reason);
  const qint64 elapsed = elapsedMs();
  runtime::debugPrint(QStringLiteral("[BOOT] +%1ms  DONE (%2)").arg(elapsed).arg(reason));
  if (s.hangReported) {
    CrashReportScope scope;
    scope.fingerprint = {QStringLiteral("boot-recovered")};
    scope.tags = {{QStringLiteral("boot.recovered"), QStringLiteral("true")}};
    scope.contexts.insert(
        QStringLiteral("boot"),
        QJsonObject{{QStringLiteral("elapsedSec"),
                     QString::number(static_cast<double>(elapsed) / 1000.0, 'f', 1).toDouble()},
                    {QStringLiteral("lastStep"), s.lastStep},
                    {QStringLiteral("reason"), reason}});
    CrashReports::captureMessage(QStringLiteral("boot recovered"), CrashReportLevel::warning,
                                 std::move(scope));
  }
  s.stoppedAtMs = elapsed;
  s.running = false;
}

bool BootTelemetry::isDone() { return state().done; }

}  // namespace observability
