#include "model/data_controller/server_time_calibration.h"

#include "data_framework/provider/zym_data_provider.h"
#include "observability/crash_reports.h"
#include "platform/http/http_client.h"
#include "platform/http/http_failure.h"
#include "platform/http/http_request.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

#include <qcorotimer.h>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace model {
namespace {

constexpr std::int64_t kResumeRecalibrateMicros = 1'800'000'000;  // 30 minutes
// A server time is a short line; anything longer is not one.
constexpr qsizetype kMaxServerTimeBytes = 128;
constexpr std::chrono::milliseconds kRoundPauses[] = {
    std::chrono::seconds(5), std::chrono::seconds(20), std::chrono::seconds(60)};

QCoro::Task<> timerSleep(std::chrono::milliseconds delay) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(delay);
  co_await timer;
}

void crashReportWarn(const QString& text, const QVariantMap& properties) {
  observability::CrashReportScope scope;
  scope.contexts.insert(QStringLiteral("serverTime"), QJsonObject::fromVariantMap(properties));
  observability::CrashReports::captureMessage(text, observability::CrashReportLevel::warning,
                                              std::move(scope));
}

// The answer as text: a plain line, or a JSON string.
QString answerText(const http::HttpResponse& response) {
  if (response.body.size() > kMaxServerTimeBytes) {
    throw std::runtime_error("server time answer too long");
  }
  QString text = QString::fromUtf8(response.body).trimmed();
  if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
    text = text.mid(1, text.size() - 2);
  }
  return text;
}

}  // namespace

QString serverTimeCalibrationText(ServerTimeCalibration state) {
  switch (state) {
    case ServerTimeCalibration::pending:
      return QStringLiteral("ServerTimeCalibration.pending");
    case ServerTimeCalibration::ok:
      return QStringLiteral("ServerTimeCalibration.ok");
    case ServerTimeCalibration::failed:
      return QStringLiteral("ServerTimeCalibration.failed");
  }
  return {};
}

std::int64_t medianDuration(std::vector<std::int64_t> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

ServerTimeResolution resolveServerTimeCalibration(std::int64_t previousOffset,
                                                  ServerTimeCalibration previousState,
                                                  int naiveCount,
                                                  const std::vector<std::int64_t>& goodSamples) {
  if (!goodSamples.empty()) {
    return {medianDuration(goodSamples), ServerTimeCalibration::ok};
  }
  if (naiveCount == 0) return {previousOffset, previousState};
  return {previousOffset, previousState == ServerTimeCalibration::ok
                              ? ServerTimeCalibration::ok
                              : ServerTimeCalibration::failed};
}

bool serverTimeRecalibrateOnResume(std::int64_t pauseMicroseconds, ServerTimeCalibration state) {
  return !(state == ServerTimeCalibration::ok && pauseMicroseconds < kResumeRecalibrateMicros);
}

ServerTimeClock ServerTimeClock::system() {
  return {.now = [] { return datetime::DateTime::now(); }, .sleep = timerSleep};
}

struct ServerTimeCalibrator::State {
  ServerTimeClock clock;
  ServerTimeWarn warn;
  std::shared_ptr<zym::ZymDataProvider> provider;
  std::int64_t offset = 0;
  ServerTimeCalibration calibration = ServerTimeCalibration::pending;
  std::optional<datetime::DateTime> pausedAt;
  // Set when the owner is gone: running calibrations stop at their next step.
  bool disposed = false;
};

namespace {

using State = ServerTimeCalibrator::State;

QCoro::Task<datetime::DateTime> fetchServerTime(std::shared_ptr<State> state) {
  if (!state->provider) {
    throw runtime::StateError(QStringLiteral("Server time provider is not initialized"));
  }
  QString server = state->provider->serverUri();
  while (server.endsWith(QLatin1Char('/'))) server.chop(1);
  http::HttpRequest request;
  request.method = "GET";
  request.url = QUrl(server + QStringLiteral("/Api/GetServerTime"));
  request.connectTimeout = ServerTimeCalibrator::kRequestTimeout;
  request.receiveTimeout = ServerTimeCalibrator::kRequestTimeout;
  http::HttpClient client;
  try {
    auto sending = client.send(std::move(request));
    const http::HttpResponse response = co_await std::move(sending);
    const QString text = answerText(response);
    const std::optional<datetime::DateTime> parsed = datetime::DateTime::tryParseIso(text);
    if (!parsed) {
      throw std::runtime_error("server time is no ISO-8601 date and time");
    }
    co_return *parsed;
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[serverTime] %1").arg(QString::fromUtf8(e.what())));
    throw;
  }
}

QCoro::Task<std::int64_t> calibrateOnce(std::shared_ptr<State> state) {
  if (!state->provider || state->disposed) co_return state->offset;
  int naiveCount = 0;
  std::vector<std::int64_t> good;
  for (int i = 0; i < ServerTimeCalibrator::kSamples && state->provider && !state->disposed; ++i) {
    const datetime::DateTime t0 = state->clock.now();
    datetime::DateTime server;
    try {
      auto fetching = fetchServerTime(state);
      server = co_await std::move(fetching);
    } catch (...) {
      continue;
    }
    const datetime::DateTime t1 = state->clock.now();
    if (!server.isUtc()) {
      // Without a zone marker the text names no instant: never used.
      ++naiveCount;
      continue;
    }
    const std::int64_t half = (t1.microsecondsSinceEpoch() - t0.microsecondsSinceEpoch()) / 2;
    good.push_back(server.microsecondsSinceEpoch() + half - t1.microsecondsSinceEpoch());
    if (i + 1 < ServerTimeCalibrator::kSamples) {
      auto pausing = state->clock.sleep(ServerTimeCalibrator::kSamplePause);
      co_await std::move(pausing);
    }
  }
  if (state->disposed) co_return state->offset;
  if (naiveCount > 0) {
    state->warn(
        QStringLiteral("serverTime: узел ответил без маркера таймзоны"),
        {{QStringLiteral("naiveResponses"), naiveCount},
         {QStringLiteral("goodSamples"), static_cast<int>(good.size())},
         {QStringLiteral("keptDeltaSec"), static_cast<qlonglong>(state->offset / 1'000'000)}});
  }
  const ServerTimeResolution resolved =
      resolveServerTimeCalibration(state->offset, state->calibration, naiveCount, good);
  state->offset = resolved.offset;
  state->calibration = resolved.state;
  co_return state->offset;
}

QCoro::Task<> calibrateRounds(std::shared_ptr<State> state) {
  for (int round = 0; round < ServerTimeCalibrator::kRounds; ++round) {
    if (state->disposed) co_return;
    try {
      auto calibrating = calibrateOnce(state);
      co_await std::move(calibrating);
    } catch (...) {
    }
    if (state->calibration == ServerTimeCalibration::ok) co_return;
    if (round + 1 < ServerTimeCalibrator::kRounds) {
      auto pausing = state->clock.sleep(kRoundPauses[round]);
      co_await std::move(pausing);
    }
  }
  if (state->disposed) co_return;
  if (state->calibration == ServerTimeCalibration::pending) {
    state->calibration = ServerTimeCalibration::failed;
    state->warn(QStringLiteral("serverTime: калибровка не удалась, работаем на часах устройства"),
                {{QStringLiteral("rounds"), ServerTimeCalibrator::kRounds}});
  }
}

// Runs a calibration in the background; it keeps its state alive by itself.
void startInBackground(const std::shared_ptr<State>& state) {
  runtime::fireAndForget(calibrateRounds(state));
}

}  // namespace

ServerTimeCalibrator::ServerTimeCalibrator(ServerTimeClock clock, ServerTimeWarn warn)
    : state_(std::make_shared<State>()) {
  if (!clock.now || !clock.sleep) clock = ServerTimeClock::system();
  state_->clock = std::move(clock);
  state_->warn = warn ? std::move(warn) : ServerTimeWarn(crashReportWarn);
}

ServerTimeCalibrator::~ServerTimeCalibrator() { state_->disposed = true; }

void ServerTimeCalibrator::setProvider(std::shared_ptr<zym::ZymDataProvider> provider) {
  state_->provider = std::move(provider);
}

datetime::DateTime ServerTimeCalibrator::nowServer() const {
  return state_->clock.now().addMicroseconds(state_->offset);
}

std::int64_t ServerTimeCalibrator::serverTimeOffset() const { return state_->offset; }

ServerTimeCalibration ServerTimeCalibrator::serverTimeCalibration() const {
  return state_->calibration;
}

std::optional<datetime::DateTime> ServerTimeCalibrator::serverTimePausedAt() const {
  return state_->pausedAt;
}

QCoro::Task<datetime::DateTime> ServerTimeCalibrator::getServerTime() {
  return fetchServerTime(state_);
}

QCoro::Task<std::int64_t> ServerTimeCalibrator::calibrateServerTime() {
  return calibrateOnce(state_);
}

QCoro::Task<> ServerTimeCalibrator::calibrateWithRetries() { return calibrateRounds(state_); }

void ServerTimeCalibrator::startServerTimeCalibration() { startInBackground(state_); }

void ServerTimeCalibrator::noteServerTimePaused() {
  if (!state_->pausedAt) state_->pausedAt = state_->clock.now();
}

void ServerTimeCalibrator::onAppResumedRecalibrate(std::int64_t pauseMicroseconds) {
  if (state_->provider && serverTimeRecalibrateOnResume(pauseMicroseconds, state_->calibration)) {
    startInBackground(state_);
  }
}

void ServerTimeCalibrator::resumed() {
  std::int64_t pause = 0;
  if (state_->pausedAt) {
    pause =
        state_->clock.now().microsecondsSinceEpoch() - state_->pausedAt->microsecondsSinceEpoch();
    state_->pausedAt.reset();
  }
  onAppResumedRecalibrate(pause);
}

void ServerTimeCalibrator::disposeServerTimeCalibration() { state_->pausedAt.reset(); }

}  // namespace model
