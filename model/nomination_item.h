#pragma once

#include "model/achievement.h"
#include "model/generated/nomination_item_generated.h"

namespace model {

class NominationItem : public NominationItemGenerated, public AchievementTyped {
 public:
  // ---- Scouting scores and achievements ----
  [[nodiscard]] QString achievementName() const override { return name(); }
};

}  // namespace model
