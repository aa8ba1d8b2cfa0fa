#pragma once

#include "model/achievement.h"
#include "model/generated/tournament_best_player_item_generated.h"

namespace model {

class TournamentBestPlayerItem : public TournamentBestPlayerItemGenerated, public Achievement {
 public:
  // ---- Scouting scores and achievements ----
  // The player.
  [[nodiscard]] zym::ZymDataItemPtr achievementOwner() const override;
  // The nomination.
  [[nodiscard]] std::shared_ptr<AchievementTyped> achievementKind() const override;
  [[nodiscard]] datetime::DateTime firstDateOfAchievement() const override;
  [[nodiscard]] datetime::DateTime lastDateOfAchievement() const override;
};

}  // namespace model
