#include "observability/field_usage_telemetry.h"

#include "observability/crash_reports.h"

#include <QSet>

namespace observability {
namespace {

QSet<QString>& reported() {
  static QSet<QString> keys;
  return keys;
}

// True the first time the kind, type and field are seen in this run.
bool firstTime(const QString& kind, const QString& typeName, const QString& fieldName) {
  const QString key = kind + QLatin1Char('\n') + typeName + QLatin1Char('\n') + fieldName;
  if (reported().contains(key)) return false;
  reported().insert(key);
  return true;
}

}  // namespace

void FieldUsageTelemetry::_onEmptyFieldAccess(const QString& typeName, const QString& fieldName) {
  if (!firstTime(QStringLiteral("empty"), typeName, fieldName)) return;
  CrashReportBreadcrumb crumb;
  crumb.category = QStringLiteral("field_usage");
  crumb.message = QStringLiteral("empty field access: %1.%2").arg(typeName, fieldName);
  crumb.data = {{QStringLiteral("type"), typeName}, {QStringLiteral("field"), fieldName}};
  crumb.level = CrashReportLevel::warning;
  CrashReports::addBreadcrumb(std::move(crumb));
}

void FieldUsageTelemetry::_onAsyncReferentDuringBuild(const QString& typeName,
                                                      const QString& fieldName,
                                                      const QString& framePhase) {
  if (!firstTime(QStringLiteral("referent"), typeName, fieldName)) return;
  CrashReportBreadcrumb crumb;
  crumb.category = QStringLiteral("field_usage");
  crumb.message = QStringLiteral("referent loaded during build: %1.%2").arg(typeName, fieldName);
  crumb.data = {{QStringLiteral("type"), typeName},
                {QStringLiteral("field"), fieldName},
                {QStringLiteral("phase"), framePhase}};
  crumb.level = CrashReportLevel::warning;
  CrashReports::addBreadcrumb(std::move(crumb));
}

void FieldUsageTelemetry::reset() { reported().clear(); }

}  // namespace observability
