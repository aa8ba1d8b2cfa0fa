#include "model/data_controller/small_services.h"

#include "platform/runtime/debug_print.h"

#include <QUrl>

namespace model {

namespace {

const QString kStreamPrefix = QStringLiteral("/Api/GetStream?path=");

QString beforeFragment(const QString& text) { return text.section(QLatin1Char('#'), 0, 0); }

bool isWebAddress(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
         !url.host().isEmpty();
}

QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

}  // namespace

QString getFilePath(const QString& path, const QString& serverAddress, const QString& bucketName) {
  if (path.isEmpty()) {
    return {};
  }
  if (isWebAddress(path)) {
    return beforeFragment(path);
  }
  QString server = serverAddress;
  while (server.endsWith(QLatin1Char('/'))) {
    server.chop(1);
  }
  if (path.startsWith(kStreamPrefix)) {
    return server + beforeFragment(path);
  }
  QString address = server + kStreamPrefix + encoded(path);
  if (!bucketName.isEmpty()) {
    address += QStringLiteral("&bucketName=") + encoded(bucketName);
  }
  return address;
}

bool forbiddenSocials(const QString& userCountryCode2Letter, const QString& detectedCountryCode) {
  if (userCountryCode2Letter.trimmed().toUpper() == QStringLiteral("RU")) {
    return true;
  }
  return detectedCountryCode.trimmed().toUpper() == QStringLiteral("RU");
}

AnalyticsSocialLogin::AnalyticsSocialLogin(Clock clock, Track track)
    : clock_(std::move(clock)), track_(std::move(track)) {}

void AnalyticsSocialLogin::markAttempt(const std::optional<QString>& method) {
  method_ = method;
  attemptAtUs_ = method ? std::optional<std::int64_t>(clock_()) : std::nullopt;
}

std::optional<QString> AnalyticsSocialLogin::consumeAttempt() {
  std::optional<QString> result;
  if (method_ && attemptAtUs_ && clock_() - *attemptAtUs_ <= kMaxAgeUs) {
    result = method_;
  }
  method_.reset();
  attemptAtUs_.reset();
  return result;
}

void AnalyticsSocialLogin::trackIfPending() {
  if (const auto method = consumeAttempt()) {
    track_(*method);
  }
}

void AnalyticsSocialLogin::trackSucceeded(const QString& method) {
  method_.reset();
  attemptAtUs_.reset();
  track_(method);
}

AnalyticsSocialLogin& AnalyticsSocialLogin::shared() {
  static AnalyticsSocialLogin memory(
      [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      },
      [](const QString& method) {
        runtime::debugPrint(QStringLiteral("[analytics] login_succeeded method=") + method);
      });
  return memory;
}

}  // namespace model
