#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace app_version_format {

// The installed application's version and build joined by "+" ("1.4.2+57"); the version
// alone when the build is blank. Both are trimmed.
[[nodiscard]] QString formatAppVersion(const QString& version, const QString& build);

}  // namespace app_version_format

namespace platform_app_version_io {

// The installed package's version text ("1.4.2+57"), or none when the platform gives no
// version. Callers put their own time-out around it.
[[nodiscard]] QCoro::Task<std::optional<QString>> getPlatformAppVersionImplInternal();

}  // namespace platform_app_version_io
