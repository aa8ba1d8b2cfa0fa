#include "model/enums/page_element_color.h"

#include "data_framework/records/zym_data_item.h"

namespace model {

std::optional<QString> pageElementColor(const zym::ZymDataItem& row, EPageElementColor color) {
  const QString value = row.stringValue(rowField(color));
  if (value.trimmed().isEmpty()) return std::nullopt;
  return value;
}

}  // namespace model
