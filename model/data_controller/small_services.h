#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace model {

// The address of a stored file. A web address (http or https) is used as it is, up to its
// first "#"; a path already in the stream form ("/Api/GetStream?path=…") is put on the
// server; any other path is URL-encoded into "<server>/Api/GetStream?path=<path>", with
// "&bucketName=<bucket>" for a non-empty bucket. An empty path gives an empty text.
[[nodiscard]] QString getFilePath(const QString& path, const QString& serverAddress,
                                  const QString& bucketName = {});

// The social networks offered in editors depend on the country: true for "RU", from the
// signed-in user's country, else from the country the network address was located in.
[[nodiscard]] bool forbiddenSocials(const QString& userCountryCode2Letter,
                                    const QString& detectedCountryCode);

// The social sign-in attempt in progress, so that its success is reported once, and only
// within 10 minutes of the attempt.
class AnalyticsSocialLogin final {
 public:
  using Clock = std::function<std::int64_t()>;               // microseconds since the epoch
  using Track = std::function<void(const QString& method)>;  // "login_succeeded"

  static constexpr std::int64_t kMaxAgeUs = 600'000'000;

  AnalyticsSocialLogin(Clock clock, Track track);

  void markAttempt(const std::optional<QString>& method);
  [[nodiscard]] std::optional<QString> consumeAttempt();
  void trackIfPending();
  void trackSucceeded(const QString& method);

  // The process-wide memory of the sign-in buttons and the central controller: the system
  // clock, and a report that only writes the debug log while no analytics sink exists.
  [[nodiscard]] static AnalyticsSocialLogin& shared();

 private:
  Clock clock_;
  Track track_;
  std::optional<QString> method_;
  std::optional<std::int64_t> attemptAtUs_;
};

}  // namespace model
