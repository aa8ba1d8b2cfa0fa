#include "model/enums/dashboard_metrics.h"

namespace model {

std::int64_t rankMeasure(DashboardRankMetric metric, const PlayerRankTotals& totals) {
  const std::int64_t goals = totals.goalsFromGame + totals.goalsFromPenalty;
  switch (metric) {
    case DashboardRankMetric::goals:
      return goals;
    case DashboardRankMetric::goalPlusPass:
      return goals + totals.assists;
    case DashboardRankMetric::assists:
      return totals.assists;
    case DashboardRankMetric::wins:
      return totals.gamesWon;
    case DashboardRankMetric::games:
      return totals.games;
  }
  return 0;
}

bool isLinked(DashboardLinkStatus status) {
  return status == DashboardLinkStatus::self || status == DashboardLinkStatus::parent;
}

}  // namespace model
