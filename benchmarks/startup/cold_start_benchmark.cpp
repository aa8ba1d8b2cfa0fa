// Cold start of the program: from starting `marnetto_app` against a local back-end with the
// demo records to its first drawn frame, each start with fresh configuration folders.
// Run: build/bin/cold_start_benchmarks (reports the median of 10 starts).
#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "model/data_controller/type_registration.h"
#include "platform/runtime/bounded_json.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString programPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/marnetto_app");
}

backend::LocalBackend& demoBackend() {
  static std::unique_ptr<backend::LocalBackend> server = [] {
    auto made = std::make_unique<backend::LocalBackend>();
    made->start();
    made->registerTypes(
        [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
    QFile file(QStringLiteral(ZELVARO_SOURCE_DIR "/backend/demo/demo_records.json"));
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray text = file.readAll();
      const auto seed = runtime::parseBoundedJson(std::string_view(text.constData(), text.size()));
      for (auto it = seed.begin(); it != seed.end(); ++it) {
        for (const auto& record : it.value())
          made->putRecord(QString::fromStdString(it.key()), record);
      }
    }
    return made;
  }();
  return *server;
}

QProcessEnvironment freshEnvironment(const QTemporaryDir& sandbox) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QStringList folders{QStringLiteral("home"), QStringLiteral("config"),
                            QStringLiteral("data"), QStringLiteral("cache"),
                            QStringLiteral("runtime")};
  for (const QString& folder : folders) QDir(sandbox.path()).mkpath(folder);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), sandbox.filePath(QStringLiteral("home")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), sandbox.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), sandbox.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), sandbox.filePath(QStringLiteral("cache")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sandbox.filePath(QStringLiteral("runtime")));
  env.insert(QStringLiteral("ZELVARO_SERVER_URL"), demoBackend().baseUrl());
  env.remove(QStringLiteral("ZELVARO_BOOT_SMOKE"));
  return env;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir sandbox;
    QProcess program;
    program.setProgram(programPath());
    program.setProcessEnvironment(freshEnvironment(sandbox));
    program.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    program.start();
    // The event loop runs meanwhile: the back-end of this process answers the program.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::readyRead, &loop, [&] {
      output += program.readAll();
      if (output.contains("ms  first frame")) loop.quit();
    });
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    limit.start(60000);
    loop.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const bool reached = output.contains("ms  first frame");
    program.kill();
    program.waitForFinished(5000);
    if (!reached) {
      state.SkipWithError("the program drew no first frame within 60 s");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

BENCHMARK(BM_ColdStartToFirstFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
