#pragma once

#include "model/achievement.h"
#include "model/generated/achievement_type_generated.h"

namespace model {

class AchievementType : public AchievementTypeGenerated, public AchievementTyped {
 public:
  // ---- Scouting scores and achievements ----
  [[nodiscard]] QString achievementName() const override { return name(); }
  // New types are current and meant for players.
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override;
};

}  // namespace model
