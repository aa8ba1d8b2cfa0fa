#pragma once

#include "model/enums/client_enums.h"

#include <cstdint>

namespace model {

// The totals of a player's statistics record that the dashboard ranks by.
struct PlayerRankTotals {
  std::int64_t goalsFromGame = 0;
  std::int64_t goalsFromPenalty = 0;
  std::int64_t assists = 0;
  std::int64_t gamesWon = 0;
  std::int64_t games = 0;
};

// The measure of a metric: goals count penalty goals too, goalPlusPass adds the assists.
[[nodiscard]] std::int64_t rankMeasure(DashboardRankMetric metric, const PlayerRankTotals& totals);

// A roster player counts as linked to the user as the user's own card or child.
[[nodiscard]] bool isLinked(DashboardLinkStatus status);

}  // namespace model
