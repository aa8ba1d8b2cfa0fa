#pragma once

#include <QString>

namespace model {

// The all-zero GUID the server writes for "no record" (zym::Guid::emptyGuid as a constant).
inline constexpr QStringView kEmptyGuid = u"00000000-0000-0000-0000-000000000000";

// The id part of a reference text: a reference may carry ".<TypeName>" after the id, and only
// the part before the first point is the id.
[[nodiscard]] inline QString idPart(const QString& reference) {
  const qsizetype point = reference.indexOf(QLatin1Char('.'));
  return point < 0 ? reference : reference.left(point);
}

// True when the text names a record: its id part is not empty and not the all-zero GUID the
// server writes for "no record".
[[nodiscard]] inline bool holdsId(const QString& reference) {
  const QString id = idPart(reference);
  return !id.isEmpty() && id != kEmptyGuid;
}

// An object reference "<id>.<TypeName>", parsed at the first point; the type name is empty
// when the text has no point.
struct ObjectRef {
  QString id;
  QString typeName;

  [[nodiscard]] static ObjectRef parse(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) return {text, {}};
    return {text.left(point), text.mid(point + 1)};
  }
  [[nodiscard]] QString toString() const {
    return typeName.isEmpty() ? id : id + QLatin1Char('.') + typeName;
  }
};

}  // namespace model
