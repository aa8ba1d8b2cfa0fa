#include "service/app_version_format.h"

#include <QCoreApplication>
#include <QVariant>

namespace app_version_format {

QString formatAppVersion(const QString& version, const QString& build) {
  const QString v = version.trimmed();
  const QString b = build.trimmed();
  return b.isEmpty() ? v : v + QStringLiteral("+") + b;
}

}  // namespace app_version_format

namespace platform_app_version_io {

// The program sets the application version and, as the property "buildNumber" of the
// application object, its build number.
QCoro::Task<std::optional<QString>> getPlatformAppVersionImplInternal() {
  const QString version = QCoreApplication::applicationVersion().trimmed();
  if (version.isEmpty()) {
    co_return std::nullopt;
  }
  QString build;
  if (auto* app = QCoreApplication::instance()) {
    build = app->property("buildNumber").toString();
  }
  co_return app_version_format::formatAppVersion(version, build);
}

}  // namespace platform_app_version_io
