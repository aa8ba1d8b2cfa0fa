#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace service {

// The outcome of a successful run of attempts.
struct AttemptResult final {
  nlohmann::ordered_json value;
  QString host;
  int attempt = 0;
};

// Repeats a failed connect call on the next entry point of the rotation, with short pauses,
// a hard time limit per attempt and a note before each attempt.
class BootConnectAttempts final {
 public:
  static constexpr std::chrono::milliseconds attemptTimeout{8000};
  static constexpr std::array<std::chrono::milliseconds, 4> pauses{
      std::chrono::milliseconds(500), std::chrono::milliseconds(1000),
      std::chrono::milliseconds(2000), std::chrono::milliseconds(5000)};
  // What an attempt may take beyond its own limit before it is abandoned.
  static constexpr std::chrono::milliseconds outerGrace{4000};

  using Attempt = std::function<QCoro::Task<nlohmann::ordered_json>(
      QString base, std::chrono::milliseconds limit)>;
  using BeforeAttempt = std::function<void(const QString& base, int attempt)>;
  using OnFailure =
      std::function<QCoro::Task<>(std::exception_ptr failure, QString base, int attempt)>;
  using RetryTest = std::function<QCoro::Task<bool>(std::exception_ptr failure)>;
  using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds pause)>;

  struct Run final {
    QStringList bases;
    int maxAttempts = 1;
    std::chrono::milliseconds limit = attemptTimeout;
    Attempt attempt;
    BeforeAttempt beforeAttempt = {};
    OnFailure onFailure = {};
    RetryTest retryTest = {};
    // None: the pauses of `pauses`, waited on ServiceClock.
    Sleep sleep = {};
  };

  // The first success, or the failure of the last attempt. An empty list fails at once.
  [[nodiscard]] static QCoro::Task<AttemptResult> run(Run run);

  // The rest of the request address after the base, when the base is a known entry point
  // and the address begins with it; else none.
  [[nodiscard]] static std::optional<QString> pathAfterBase(const QString& requestAddress,
                                                            const QString& base);

  // The built-in retry rule: 5xx answers, transport failures without a status (but a bad
  // answer or a cancellation), time-outs. 4xx answers end the run.
  [[nodiscard]] static bool isRetryable(const std::exception_ptr& failure);

  BootConnectAttempts() = delete;
};

}  // namespace service
