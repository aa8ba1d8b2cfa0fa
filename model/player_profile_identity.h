#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace zym {
class ZymCompare;
}

namespace model {

class PlayerItem;
class PlayerStats;

// Why two cards cannot be merged.
enum class MergePairProblem { mainProfileNotLoaded, nothingToMerge };
// "MergePairProblem.<member>".
[[nodiscard]] QString toString(MergePairProblem problem);

// A card with a score and a place, the row of ranked score lists.
struct PlayersWithScore {
  std::shared_ptr<PlayerItem> player;
  double score = 0;
  int place = 0;
};

// A team player card names its main profile.
[[nodiscard]] bool isTeamPlayerCard(const PlayerItem& player);
[[nodiscard]] QString mainProfileIdOf(const PlayerItem& player);
// The card itself for a main profile, else the cached main profile (null when not cached).
[[nodiscard]] std::shared_ptr<PlayerItem> mainProfileOf(const std::shared_ptr<PlayerItem>& player);
// Conditions that select cards of the same level (same team, team cards or main profiles).
void addCardLevelFilter(zym::ZymCompare& filter, const PlayerItem& player);

// The pair to merge, as (the other's side, the current card's side), or why there is none.
using MergePair = std::pair<std::shared_ptr<PlayerItem>, std::shared_ptr<PlayerItem>>;
[[nodiscard]] std::variant<MergePair, MergePairProblem> resolveMergePair(
    const std::shared_ptr<PlayerItem>& current, const std::shared_ptr<PlayerItem>& other,
    bool teamCardMode);

// The statistics row of the card's main profile, else a new empty row.
[[nodiscard]] std::shared_ptr<PlayerStats> playerStatsRowOf(
    const std::vector<std::shared_ptr<PlayerStats>>& rows, const PlayerItem& player);

}  // namespace model
