#pragma once

#include "model/achievement.h"
#include "model/generated/achievement_item_generated.h"

#include <memory>

namespace model {

class PlayerItem;
class Tournament;

class AchievementItem : public AchievementItemGenerated, public Achievement {
 public:
  // ---- Scouting scores and achievements ----
  [[nodiscard]] zym::ZymDataItemPtr achievementOwner() const override {
    return AchievementItemGenerated::achievementOwner();
  }
  [[nodiscard]] std::shared_ptr<AchievementTyped> achievementKind() const override;
  [[nodiscard]] datetime::DateTime firstDateOfAchievement() const override { return date(); }
  [[nodiscard]] datetime::DateTime lastDateOfAchievement() const override { return date(); }
  // The quantity of its achievement type.
  [[nodiscard]] std::int64_t counter() const;

  // A new record: the type given to the player for the tournament, done.
  [[nodiscard]] static std::shared_ptr<AchievementItem> formAchievement(
      const std::shared_ptr<AchievementType>& type, const std::shared_ptr<PlayerItem>& player,
      const std::shared_ptr<Tournament>& tournament);
};

}  // namespace model
