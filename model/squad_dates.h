#pragma once

#include "platform/datetime/date_time.h"

namespace model {

// Local midnight of the value's day, and the last second of that day.
[[nodiscard]] datetime::DateTime startOfLocalDay(const datetime::DateTime& value);
[[nodiscard]] datetime::DateTime endOfLocalDay(const datetime::DateTime& value);

// A squad row's leaving date names a real day: years 1900 to 8000. Earlier years are the
// framework's unset date, later ones the server's "never" (9999).
[[nodiscard]] bool isRealLeaveDate(const datetime::DateTime& dateLeft);

// Whether a player with that leaving date was out of the squad on `day`: he left on that day
// or before. The one reading of the leaving date for numbers, pickers and roster requests.
[[nodiscard]] bool hasLeftSquadBy(const datetime::DateTime& dateLeft,
                                  const datetime::DateTime& day);

}  // namespace model
