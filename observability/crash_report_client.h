#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace observability {

// What the crash-report client is started with.
struct CrashReportOptions final {
  QString dsn;  // empty: no client
  QString environment = QStringLiteral("production");
  QString release;
  double tracesSampleRate = 0.0;
};

class CrashReportDsnError final : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// "https://<32 lower-case hexadecimal digits>@<host>/<project number>", nothing else.
[[nodiscard]] bool isValidCrashReportDsn(const QString& dsn);

// The options of this build: the endpoint from ZELVARO_CRASH_REPORT_DSN (empty when unset),
// release "marnetto_app@" + the version text.
[[nodiscard]] CrashReportOptions crashReportOptionsFromEnvironment(const QString& versionText);

// Starts the client and then runs `appRunner`. An empty endpoint starts no client. A malformed
// endpoint throws CrashReportDsnError before anything runs. No client library is part of this
// build, so a well-formed endpoint installs nothing either (said once on the debug output).
void startCrashReportClient(const CrashReportOptions& options,
                            const std::function<void()>& appRunner);

}  // namespace observability
