#pragma once

#include "model/generated/player_item_generated.h"
#include "model/obj_rights_table.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace model {

class AchievementItem;
class MatchBestPlayerItem;
class TournamentBestPlayerItem;

class PlayerItem final : public PlayerItemGenerated {
 public:
  PlayerItem();
  ~PlayerItem() override;

  // -- Players, teams and tournament teams --
  // The JSON body after the name parts are normalised.
  [[nodiscard]] nlohmann::ordered_json toJson(const QStringList& excludeFields = {}) const override;
  void normalizeNameParts();
  // The main profile's id when this is a team card, else the card's own.
  [[nodiscard]] QString autoMainId() const;
  // "<last> <first> <middle>", parts as they are.
  [[nodiscard]] QString fullName() const;
  // "(9) Petrov Ivan", without the bracket when the number is 0.
  [[nodiscard]] QString toString() const override;
  [[nodiscard]] QStringList searchFieldList() const override;
  // The current user's rights on the record (an empty table without a rights controller).
  [[nodiscard]] ObjRightsTable rights() const;
  [[nodiscard]] QCoro::Task<> refreshRights();
  // A card made during a match keeps its own contacts; otherwise the linked user's.
  [[nodiscard]] QString contactPhone() const;
  [[nodiscard]] QString contactEmail() const;

  // Achievements and best-player records, held in memory for the profile screens.
  std::vector<std::shared_ptr<AchievementItem>> achievements;
  std::vector<std::shared_ptr<MatchBestPlayerItem>> matchBestPlayers;
  std::vector<std::shared_ptr<TournamentBestPlayerItem>> tournamentBestPlayers;
  // One new list: the achievements, then the match and the tournament best-player records.
  [[nodiscard]] std::vector<zym::ZymDataItemPtr> allAchievements() const;
  // Reloads the three lists for this card, its main profile and the team cards linked to it,
  // then calls `notify`. Without the achievement loader nothing changes.
  [[nodiscard]] QCoro::Task<> refreshAchievements(std::function<void()> notify);
};

}  // namespace model
