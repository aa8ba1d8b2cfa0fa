#pragma once

#include "model/generated/coach_wish_time_matches_table_generated.h"
#include "model/time_period.h"

namespace model {

// A coach's wished time window of a day.
class CoachWishTimeMatchesTable : public CoachWishTimeMatchesTableGenerated {
 public:
  // ---- Calendar dates and planning periods ----
  [[nodiscard]] TimeOfDayPeriod period() const {
    return TimeOfDayPeriod::date(dateBegin(), dateEnd());
  }
};

}  // namespace model
