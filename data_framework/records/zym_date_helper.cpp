#include "data_framework/records/zym_date_helper.h"

namespace zym {

const datetime::DateTime& ZymDateHelper::minDate() {
  static const datetime::DateTime value = datetime::DateTime::utc(1754, 1, 1);
  return value;
}

const datetime::DateTime& ZymDateHelper::emptyDateThreshold() {
  static const datetime::DateTime value = minDate().addSeconds(86'400);
  return value;
}

bool ZymDateHelper::isEmptyDate(const datetime::DateTime& date) {
  return !date.isAfter(emptyDateThreshold());
}

datetime::DateTime ZymDateHelper::clampToMinDate(const datetime::DateTime& date) {
  return isEmptyDate(date) ? minDate() : date;
}

std::chrono::microseconds ZymDateHelper::timeToDuration(const datetime::DateTime& date) {
  const datetime::CivilFields f = date.fields();
  const datetime::DateTime midnight = datetime::DateTime::local(f.year, f.month, f.day);
  return std::chrono::microseconds(date.microsecondsSinceEpoch() -
                                   midnight.microsecondsSinceEpoch());
}

}  // namespace zym
