#include "model/generated/record_support.h"

#include "data_framework/records/zym_data_field.h"

namespace model {

namespace {

// Date-only values are held as UTC wall fields; the day is read in that zone.
datetime::DateTime localMidnightOf(const datetime::DateTime& stored) {
  const datetime::CivilFields day = stored.fields();
  return datetime::DateTime::local(day.year, day.month, day.day);
}

}  // namespace

zym::ZymValue calendarDateValue(const zym::ZymDataItem& record, const QString& name,
                                zym::ZymValue value) {
  const datetime::DateTime* stored = value.dateTimeIf();
  if (stored == nullptr) return value;
  const auto* field = dynamic_cast<const zym::ZymDataDateField*>(record.findField(name));
  if (field == nullptr || !field->hasDatePart() || field->hasTimePart()) return value;
  return localMidnightOf(*stored);
}

datetime::DateTime calendarDay(const zym::ZymValue& stored) {
  const datetime::DateTime* date = stored.dateTimeIf();
  return date != nullptr ? localMidnightOf(*date) : stored.toDateTime();
}

}  // namespace model
