#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace model {

enum class PenaltySeriesPhase { mandatory, suddenDeath, decided };
[[nodiscard]] QString toString(PenaltySeriesPhase phase);

struct PenaltySeriesProgress {
  PenaltySeriesPhase phase = PenaltySeriesPhase::mandatory;
  // 1 home, 2 away; none until decided.
  std::optional<int> winner;
  // 0 in the mandatory phase.
  int suddenDeathRound = 0;
  friend bool operator==(const PenaltySeriesProgress&, const PenaltySeriesProgress&) = default;
};

// Progress of a shoot-out from each side's kicks in order (true for a scored kick) and the
// number of mandatory kicks (below 1 counts as 5). Decided only when both sides have taken the
// same number of kicks, at least the mandatory number.
[[nodiscard]] PenaltySeriesProgress penaltySeriesProgress(const std::vector<bool>& awayKicks,
                                                          const std::vector<bool>& homeKicks,
                                                          int kickCount);

}  // namespace model
