#pragma once

#include <QString>
#include <QStringList>

namespace zym {
class ZymDataItem;
}

namespace model {

// Zero-width characters (U+200B, U+2060, U+FEFF) removed, trimmed, every run of white space
// made one blank.
[[nodiscard]] QString normalizeNameSpaces(const QString& text);
// Each part normalised, empty parts dropped, the rest joined with one blank.
[[nodiscard]] QString joinNameParts(const QStringList& parts);
// Normalises the named text fields of the item in place (only those that change).
void normalizeNameFields(zym::ZymDataItem& item, const QStringList& fieldNames);

}  // namespace model
