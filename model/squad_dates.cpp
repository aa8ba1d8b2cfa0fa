#include "model/squad_dates.h"

namespace model {

datetime::DateTime startOfLocalDay(const datetime::DateTime& value) {
  const datetime::CivilFields f = value.toLocal().fields();
  return datetime::DateTime::local(f.year, f.month, f.day);
}

datetime::DateTime endOfLocalDay(const datetime::DateTime& value) {
  const datetime::CivilFields f = value.toLocal().fields();
  return datetime::DateTime::local(f.year, f.month, f.day, 23, 59, 59);
}

bool isRealLeaveDate(const datetime::DateTime& dateLeft) {
  const int year = dateLeft.year();
  return year >= 1900 && year <= 8000;
}

bool hasLeftSquadBy(const datetime::DateTime& dateLeft, const datetime::DateTime& day) {
  return isRealLeaveDate(dateLeft) && !startOfLocalDay(dateLeft).isAfter(startOfLocalDay(day));
}

}  // namespace model
