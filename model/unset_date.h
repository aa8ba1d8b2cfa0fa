#pragma once

#include "platform/datetime/date_time.h"

namespace model {

// The data framework stores an unset date as its minimal date (1754); the model's rules read
// any year before 1900 as no date.
[[nodiscard]] inline bool isSetDate(const datetime::DateTime& value) {
  return value.year() >= 1900;
}

}  // namespace model
