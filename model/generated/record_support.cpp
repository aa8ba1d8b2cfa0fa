#include "model/generated/record_support.h"

#include "data_framework/records/zym_data_field.h"

namespace model {

zym::ZymValue calendarDateValue(const zym::ZymDataItem& record, const QString& name,
                                zym::ZymValue value) {
  const datetime::DateTime* stored = value.dateTimeIf();
  if (stored == nullptr) return value;
  const auto* field = dynamic_cast<const zym::ZymDataDateField*>(record.findField(name));
  if (field == nullptr || !field->hasDatePart() || field->hasTimePart()) return value;
  // Date-only values are held as UTC wall fields; the day is read in that zone.
  const datetime::CivilFields day = stored->fields();
  return datetime::DateTime::local(day.year, day.month, day.day);
}

}  // namespace model
