#pragma once

// Why a screen read a field or referent that was not in the cache: the diagnosis attached to
// the field-usage warning, made from the trail of the most recent data requests. The
// summaries are fixed Russian texts for the developers who read the crash reports.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace model {

// One parsed trail line: "<Type> <path> [ref: <paths joined by ','>]".
struct TrailRequest {
  QString typeName;
  QString path;
  QStringList references;
  // Reference paths the trail left out (",…+N").
  int cutCount = 0;
  // The list ended in a bare "…".
  bool truncated = false;
  int index = -1;

  // "#<index> <type> <path>", without the "#<index> " part for a negative index.
  [[nodiscard]] QString toString() const;
  [[nodiscard]] bool operator==(const TrailRequest&) const = default;
};

enum class FieldMissVerdict {
  pathNotRequested,
  pathRequestedButAbsent,
  resolvedLate,
  inconclusive
};

enum class FieldMissRecheck { notChecked, resolved, stillMissing };

struct FieldMissAnalysis {
  FieldMissVerdict verdict = FieldMissVerdict::inconclusive;
  QString summary;
  std::vector<TrailRequest> requestedBy;
  std::vector<TrailRequest> fixHere;
  std::vector<TrailRequest> carriedWithoutPath;
};

// The server type name of the records a field of a type references; none when unknown.
using ReferentTypeLookup =
    std::function<std::optional<QString>(const QString& typeName, const QString& fieldName)>;

// The lookup over the current registry of record types.
[[nodiscard]] std::optional<QString> registeredReferentTypeOf(const QString& typeName,
                                                              const QString& fieldName);

[[nodiscard]] std::optional<TrailRequest> parseTrailRequest(const QString& line, int index = -1);

// `field` is the field name, with ":referent" when the referenced object was read.
// `recentRequests` is the trail as (index, line) pairs.
[[nodiscard]] FieldMissAnalysis analyzeFieldMiss(
    const QString& field, const std::vector<std::pair<int, QString>>& recentRequests,
    FieldMissRecheck recheck, const QString& typeName,
    const ReferentTypeLookup& referentTypeOf = registeredReferentTypeOf);

// Whether the reference path reaches the type, and whether it asks for the field of it.
[[nodiscard]] std::pair<bool, bool> _walk(const QString& fieldName, const QString& typeName,
                                          const QString& referencePath, const QString& startType,
                                          const ReferentTypeLookup& referentTypeOf);
// "teamId" looks like a reference to "Team".
[[nodiscard]] bool _looksLikeReferenceTo(const QString& segment, const QString& typeName);

}  // namespace model
