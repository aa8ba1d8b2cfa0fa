#pragma once

#include "model/generated/scout_player_rating_rules_item_generated.h"

namespace model {

class ScoutPlayerRatingRulesItem : public ScoutPlayerRatingRulesItemGenerated {
 public:
  // ---- Scouting scores and achievements ----
  // A name, a criterion row or manual choice of the best players: worth saving or copying.
  [[nodiscard]] bool hasContent() const;
};

}  // namespace model
