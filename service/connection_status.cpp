#include "service/connection_status.h"

#include <QRegularExpression>

#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/selection_telemetry.h"
#include "service/service_clock.h"

namespace service {
namespace {

constexpr int kMaxMessageChars = 300;
const QString kTransportKey = QStringLiteral("transport");

// Addresses in a message keep their path but lose their query and fragment.
QString withoutQueries(QString text) {
  static const QRegularExpression query(QStringLiteral("((?:https?|wss?)://[^\\s?#]*)[?#][^\\s]*"));
  return text.replace(query, QStringLiteral("\\1"));
}

QString cut(const QString& text) {
  if (text.size() <= kMaxMessageChars) return text;
  return text.left(kMaxMessageChars) + QStringLiteral("…");
}

qint64 wholeSeconds(std::chrono::milliseconds span) { return span.count() / 1000; }

void report(const QString& what, SelectionTelemetry::Level level, const QVariantMap& data) {
  try {
    auto& telemetry = SelectionTelemetry::current();
    if (what == QStringLiteral("stale")) {
      SelectionTelemetry::Message message;
      message.text = QStringLiteral("connection stale");
      message.level = level;
      message.fingerprint = {QStringLiteral("connection-stale")};
      message.contextName = QStringLiteral("connection");
      message.context = data;
      telemetry.message(message);
    } else {
      telemetry.breadcrumb(QStringLiteral("connection ") + what, QStringLiteral("connection"),
                           level, data);
    }
  } catch (...) {
  }
}

QCoro::Task<> staleTimer(std::chrono::milliseconds delay, quint64 generation) {
  co_await ServiceClock::sleep(delay);
  auto& status = ConnectionStatus::instance();
  status.checkStaleIfCurrent(generation);
}

}  // namespace

QVariantMap describeConnectionError(const std::exception_ptr& error) {
  QVariantMap description;
  description.insert(QStringLiteral("type"), failureTypeName(error));
  QString message;
  try {
    std::rethrow_exception(error);
  } catch (const zym::ZymApiException& api) {
    const auto& e = api.error();
    if (e.code) description.insert(QStringLiteral("code"), *e.code);
    if (e.errorType) description.insert(kTransportKey, http::httpFailureKindName(*e.errorType));
    message = e.message.value_or(QString());
  } catch (const std::exception& other) {
    message = QString::fromUtf8(other.what());
  } catch (...) {
    message = QStringLiteral("unknown error");
  }
  description.insert(QStringLiteral("message"),
                     cut(withoutQueries(zym::zymScrubSecretsInText(message))));
  return description;
}

ConnectionStatus& ConnectionStatus::instance() {
  static ConnectionStatus status;
  return status;
}

void ConnectionStatus::resetForTests() {
  indicator_.set(false);
  episodeStart_.reset();
  litAt_.reset();
  successesInEpisode_ = 0;
  flipsInEpisode_ = 0;
  staleReported_ = false;
  lastFailure_.reset();
  lastSuccessAt_.reset();
  lastSuccessSource_.reset();
  lastRequestFailure_.reset();
  clearedAt_.reset();
  staleTimer_.reset();
  ++timerGeneration_;
}

bool ConnectionStatus::episodeOpen() const {
  if (!episodeStart_) return false;
  if (indicator_.value()) return true;
  return !clearedAt_ || ServiceClock::now() - *clearedAt_ < kEpisodeGap;
}

void ConnectionStatus::noteRequestOutcome(const zym::ZymRequestOutcome& outcome) {
  if (!outcome.statusCode || *outcome.statusCode >= 500) {
    QVariantMap details{{QStringLiteral("url"), zym::ZymRequestOutcome::stripQuery(outcome.url)}};
    if (outcome.statusCode) details.insert(QStringLiteral("httpStatus"), *outcome.statusCode);
    if (outcome.errorType)
      details.insert(kTransportKey, http::httpFailureKindName(*outcome.errorType));
    lastRequestFailure_ = details;
    return;
  }
  noteSuccess(QStringLiteral("http"));
}

void ConnectionStatus::noteSuccess(const QString& source) {
  const auto now = ServiceClock::now();
  lastSuccessAt_ = now;
  lastSuccessSource_ = source;
  if (episodeOpen()) ++successesInEpisode_;
  if (indicator_.value()) {
    indicator_.set(false);
    clearedAt_ = now;
    QVariantMap data{{QStringLiteral("source"), source}};
    if (litAt_) data.insert(QStringLiteral("litForSec"), wholeSeconds(now - *litAt_));
    report(QStringLiteral("cleared"), SelectionTelemetry::Level::info, data);
    staleTimer_.reset();
    ++timerGeneration_;
  }
}

void ConnectionStatus::noteFailure(const std::exception_ptr& error, const QString& source) {
  try {
    std::rethrow_exception(error);
  } catch (const zym::ZymApiException& api) {
    const auto code = api.error().code;
    // The server answered: no connection problem.
    if (code && *code >= 400 && *code <= 499) return;
  } catch (...) {
  }
  QVariantMap description = describeConnectionError(error);
  description.insert(QStringLiteral("source"), source);
  if (lastRequestFailure_) description.insert(*lastRequestFailure_);
  lastFailure_ = description;
  if (indicator_.value()) {
    checkStale();
    return;
  }
  const auto now = ServiceClock::now();
  if (episodeOpen()) {
    ++flipsInEpisode_;
  } else {
    episodeStart_ = now;
    successesInEpisode_ = 0;
    flipsInEpisode_ = 0;
    staleReported_ = false;
  }
  litAt_ = now;
  indicator_.set(true);
  QVariantMap data = description;
  data.insert(QStringLiteral("flipsInEpisode"), flipsInEpisode_);
  data.insert(QStringLiteral("successesInEpisode"), successesInEpisode_);
  report(QStringLiteral("lit"), SelectionTelemetry::Level::warning, data);
  scheduleStaleCheck();
}

void ConnectionStatus::scheduleStaleCheck() {
  if (staleReported_ || !episodeOpen()) return;
  const quint64 generation = ++timerGeneration_;
  staleTimer_ = generation;
  const auto due = *episodeStart_ + kStaleAfter - ServiceClock::now();
  runtime::fireAndForget(staleTimer(std::max(due, std::chrono::milliseconds(0)), generation));
}

void ConnectionStatus::checkStaleIfCurrent(quint64 generation) {
  if (staleTimer_ == generation) checkStale();
}

void ConnectionStatus::checkStale() {
  staleTimer_.reset();
  ++timerGeneration_;
  if (!indicator_.value() || !episodeOpen() || staleReported_) return;
  const auto now = ServiceClock::now();
  if (now - *episodeStart_ < kStaleAfter) {
    scheduleStaleCheck();
    return;
  }
  if (successesInEpisode_ == 0) return;
  staleReported_ = true;
  QVariantMap data{{QStringLiteral("litForSec"), wholeSeconds(now - *episodeStart_)},
                   {QStringLiteral("successesInEpisode"), successesInEpisode_},
                   {QStringLiteral("flipsInEpisode"), flipsInEpisode_}};
  if (lastSuccessAt_)
    data.insert(QStringLiteral("lastSuccessAgoSec"), wholeSeconds(now - *lastSuccessAt_));
  if (lastSuccessSource_) data.insert(QStringLiteral("lastSuccessSource"), *lastSuccessSource_);
  if (lastFailure_) {
    const auto& f = *lastFailure_;
    const auto copy = [&](const QString& from, const QString& to) {
      if (f.contains(from)) data.insert(to, f.value(from));
    };
    copy(QStringLiteral("type"), QStringLiteral("lastFailureType"));
    copy(QStringLiteral("code"), QStringLiteral("lastFailureCode"));
    copy(kTransportKey, QStringLiteral("lastFailureTransport"));
    copy(QStringLiteral("message"), QStringLiteral("lastFailureMessage"));
    copy(QStringLiteral("source"), QStringLiteral("lastFailureSource"));
    copy(QStringLiteral("url"), QStringLiteral("lastFailureUrl"));
  }
  report(QStringLiteral("stale"), SelectionTelemetry::Level::warning, data);
}

}  // namespace service
