#include "model/penalty_series_progress.h"

#include <algorithm>

namespace model {

QString toString(PenaltySeriesPhase phase) {
  switch (phase) {
    case PenaltySeriesPhase::mandatory:
      return QStringLiteral("PenaltySeriesPhase.mandatory");
    case PenaltySeriesPhase::suddenDeath:
      return QStringLiteral("PenaltySeriesPhase.suddenDeath");
    case PenaltySeriesPhase::decided:
      return QStringLiteral("PenaltySeriesPhase.decided");
  }
  return {};
}

PenaltySeriesProgress penaltySeriesProgress(const std::vector<bool>& awayKicks,
                                            const std::vector<bool>& homeKicks, int kickCount) {
  const int mandatory = kickCount < 1 ? 5 : kickCount;
  const int away = static_cast<int>(awayKicks.size());
  const int home = static_cast<int>(homeKicks.size());
  if (away < mandatory || home < mandatory) return {};
  const int round = std::min(away, home) - mandatory;
  if (away != home) return {PenaltySeriesPhase::suddenDeath, std::nullopt, round + 1};
  const auto scored = [](const std::vector<bool>& kicks) {
    return std::count(kicks.begin(), kicks.end(), true);
  };
  const auto homeGoals = scored(homeKicks);
  const auto awayGoals = scored(awayKicks);
  if (homeGoals > awayGoals) return {PenaltySeriesPhase::decided, 1, round};
  if (awayGoals > homeGoals) return {PenaltySeriesPhase::decided, 2, round};
  return {PenaltySeriesPhase::suddenDeath, std::nullopt, round + 1};
}

}  // namespace model
