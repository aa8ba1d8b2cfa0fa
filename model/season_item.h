#pragma once

#include "model/generated/season_item_generated.h"
#include "model/time_period.h"

namespace model {

class SeasonItem : public SeasonItemGenerated {
 public:
  // ---- Calendar dates and planning periods ----
  // Whole days: from the start of dateBegin's day to the end of dateEnd's day.
  [[nodiscard]] DateTimePeriod period() const;
};

}  // namespace model
