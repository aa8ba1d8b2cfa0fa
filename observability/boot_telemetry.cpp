#include "observability/boot_telemetry.h"

#include "platform/runtime/app_version.h"
#include "platform/runtime/debug_print.h"

#include <QElapsedTimer>
#include <QStringList>

namespace observability {
namespace {

struct State {
  QElapsedTimer stopwatch;
  qint64 stoppedAtMs = 0;
  bool running = false;
  bool done = false;
  QString lastStep;
};

State& state() {
  static State instance;
  return instance;
}

qint64 elapsedMs() {
  const State& s = state();
  return s.running ? s.stopwatch.elapsed() : s.stoppedAtMs;
}

}  // namespace

QString formatBootData(const QVariantMap& data) {
  QStringList entries;
  for (auto it = data.cbegin(); it != data.cend(); ++it) {
    entries << QStringLiteral("%1: %2").arg(it.key(), it.value().toString());
  }
  return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

void BootTelemetry::start() {
  State& s = state();
  if (s.running) {
    return;
  }
  s.stopwatch.start();
  s.running = true;
  s.done = false;
  runtime::debugPrint(
      QStringLiteral("==================== [BOOT] app version: %1 ====================")
          .arg(QString::fromLatin1(runtime::kAppVersionText)));
  step(QStringLiteral("start"));
}

void BootTelemetry::step(const QString& name, const QVariantMap& data) {
  state().lastStep = name;
  QString line = QStringLiteral("[BOOT] +%1ms  %2").arg(elapsedMs()).arg(name);
  if (!data.isEmpty()) {
    line += QStringLiteral("  ") + formatBootData(data);
  }
  runtime::debugPrint(line);
}

void BootTelemetry::done(const QString& reason) {
  State& s = state();
  if (s.done) {
    return;
  }
  s.done = true;
  runtime::debugPrint(QStringLiteral("[BOOT] +%1ms  DONE (%2)").arg(elapsedMs()).arg(reason));
  s.stoppedAtMs = elapsedMs();
  s.running = false;
}

bool BootTelemetry::isDone() { return state().done; }

}  // namespace observability
