#pragma once

#include <QString>

namespace observability {

// Findings of the data framework's field-usage diagnostics, as breadcrumbs of the crash-report
// client: one per type and field per run, so a list that reads a missing field on every row
// leaves one trace, not thousands.
class FieldUsageTelemetry final {
 public:
  FieldUsageTelemetry() = delete;

  // A field read that the request which loaded the item did not ask for.
  static void _onEmptyFieldAccess(const QString& typeName, const QString& fieldName);
  // A referent fetched from the server while a frame was being built.
  static void _onAsyncReferentDuringBuild(const QString& typeName, const QString& fieldName,
                                          const QString& framePhase);
  // Forgets what was reported (a new run).
  static void reset();
};

}  // namespace observability
