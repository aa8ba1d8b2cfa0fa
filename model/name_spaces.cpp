#include "model/name_spaces.h"

#include "data_framework/records/zym_data_item.h"

namespace model {

QString normalizeNameSpaces(const QString& text) {
  QString cleaned = text;
  cleaned.remove(QChar(0x200B)).remove(QChar(0x2060)).remove(QChar(0xFEFF));
  return cleaned.simplified();
}

QString joinNameParts(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    const QString normalized = normalizeNameSpaces(part);
    if (!normalized.isEmpty()) kept.push_back(normalized);
  }
  return kept.join(QLatin1Char(' '));
}

void normalizeNameFields(zym::ZymDataItem& item, const QStringList& fieldNames) {
  for (const QString& name : fieldNames) {
    if (item.findField(name) == nullptr) continue;
    const zym::ZymValue value = item.getFieldValue(name, true);
    const QString* text = value.stringIf();
    if (text == nullptr) continue;
    const QString normalized = normalizeNameSpaces(*text);
    if (normalized != *text) item.setFieldValue(name, normalized);
  }
}

}  // namespace model
