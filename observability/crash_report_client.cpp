#include "observability/crash_report_client.h"

#include "platform/runtime/debug_print.h"

#include <QRegularExpression>
#include <QUrl>

namespace observability {

bool isValidCrashReportDsn(const QString& dsn) {
  const QUrl url(dsn, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QStringLiteral("https")) return false;
  static const QRegularExpression key(QStringLiteral("^[0-9a-f]{32}$"));
  static const QRegularExpression project(QStringLiteral("^/[1-9][0-9]*$"));
  return key.match(url.userName()).hasMatch() && url.password().isEmpty() &&
         !url.host().isEmpty() && project.match(url.path()).hasMatch() && !url.hasQuery() &&
         !url.hasFragment();
}

CrashReportOptions crashReportOptionsFromEnvironment(const QString& versionText) {
  CrashReportOptions options;
  options.dsn = qEnvironmentVariable("ZELVARO_CRASH_REPORT_DSN").trimmed();
  options.release = QStringLiteral("marnetto_app@") + versionText;
  return options;
}

void startCrashReportClient(const CrashReportOptions& options,
                            const std::function<void()>& appRunner) {
  if (!options.dsn.isEmpty()) {
    // The endpoint carries the project's key: it is never printed.
    if (!isValidCrashReportDsn(options.dsn)) {
      throw CrashReportDsnError(
          "the crash-report endpoint (ZELVARO_CRASH_REPORT_DSN) is malformed");
    }
    static bool told = false;
    if (!told) {
      told = true;
      runtime::debugPrint(QStringLiteral(
          "[main] no crash-report client in this build: crash reports are not sent"));
    }
  }
  appRunner();
}

}  // namespace observability
