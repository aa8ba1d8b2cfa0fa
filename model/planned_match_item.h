#pragma once

#include "model/generated/planned_match_item_generated.h"

namespace model {

class PlannedMatchItem : public PlannedMatchItemGenerated {
 public:
  // ---- Calendar dates and planning periods ----
  // By the tournament's type when it is cached; otherwise whether an individual side is named.
  [[nodiscard]] bool isIndividualTournament() const;
};

}  // namespace model
