#pragma once

#include "data_framework/records/zym_data_item.h"
#include "model/obj_rights_table.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace reactive {
template <typename T>
class Observable;
}

namespace zym {
class ZymDataRequestParams;
}

namespace model {

class AchievementItem;
class EAccessRights;
class EmployeePosition;
class MatchBestPlayerItem;
class PageSettingsItem;
class PlayerItem;
class TeamItem;
class TournamentBestPlayerItem;
class UserItem;

// Two colours of a side (32-bit ARGB).
struct TeamColorPair {
  std::uint32_t first = 0xFFFFFFFF;
  std::uint32_t second = 0xFFFFFFFF;
  friend bool operator==(const TeamColorPair&, const TeamColorPair&) = default;
};

// The achievements and best-player records of some player cards.
struct PlayerAchievements {
  std::vector<std::shared_ptr<AchievementItem>> achievements;
  std::vector<std::shared_ptr<MatchBestPlayerItem>> matchBestPlayers;
  std::vector<std::shared_ptr<TournamentBestPlayerItem>> tournamentBestPlayers;
};

// What the record rules ask of controllers and services that live above the model (line-ups,
// the match list, the user and rights controllers, team colours). Each owner installs its hook
// while it is registered and clears it when it goes; a missing hook gives the neutral answer
// (no number, nothing to refresh, no right, no colours), never a failure.
struct ModelServices {
  // Shirt number of the player in the match applications held by the registered
  // MatchApplicationController; 0 when none.
  std::function<int(const QString& matchId, const PlayerItem& player)> applicationShirtNumber;
  // MatchTeamPlayersController::cachedNumberOf; 0 when none.
  std::function<int(const QString& matchId, const PlayerItem& player)> cachedShirtNumber;
  // Asks the match list's auto-refresher to rebuild one match's widgets.
  std::function<void(const QString& matchId)> updateMatchWidgets;
  // The signed-in user (UserController's current item); null when there is none.
  std::function<std::shared_ptr<UserItem>()> currentUser;
  // Whether the current user holds the right on the item (cached rights, no loading). The
  // right is always an EAccessRights value: rights are never compared across enumerations.
  std::function<bool(const zym::ZymDataItem& item, const EAccessRights& right)> hasRight;
  // Reloads the current user's rights on the item.
  std::function<QCoro::Task<>(zym::ZymDataItemPtr item)> refreshRights;
  // The declared scoreboard colour of a team (read without loading), none when it has none.
  std::function<std::optional<std::uint32_t>(const TeamItem& team)> declaredScoreboardColor;
  // Loads a team's scoreboard colour pair; none when it has none.
  std::function<QCoro::Task<std::optional<TeamColorPair>>(std::shared_ptr<TeamItem> team)>
      loadScoreboardColors;

  // ---- Small model helpers ----
  // Whether the outside tournament current in the exchange tournament controller swaps first
  // and last names; false when there is none.
  std::function<bool()> exchangeNamesMixedUp;
  // The named server function "MarkAllNotificationsAsRead" with the given filter.
  std::function<QCoro::Task<>(zym::ZymDataRequestParams filter)> markAllNotificationsAsRead;
  // NotificationController::refreshCounts.
  std::function<QCoro::Task<>()> refreshNotificationCounts;
  // The time notifier of an individual match from the individual play-off match controller's
  // refresher (one per match id, made on first request); null when that page is not open.
  std::function<reactive::Observable<int>*(const QString& matchId)> individualMatchTimeNotifier;
  // The display name of a staff position (employeePositionName).
  std::function<QString(const EmployeePosition& position)> employeePositionName;
  // ---- Rule sets, line-ups and tournaments ----
  // RightsController::getObjRights: the current user's cached rights table on the item.
  std::function<ObjRightsTable(const zym::ZymDataItem& item)> objRights;
  // The current item of the PageSettingsController registered for the application.
  std::function<std::shared_ptr<PageSettingsItem>()> currentPageSettings;
  // PlayersAllAchievementLoader::getAllAchievements for the cards.
  std::function<QCoro::Task<PlayerAchievements>(std::vector<std::shared_ptr<PlayerItem>> cards)>
      loadAllAchievements;
  // Sends a failure with its stack trace to the crash-report client.
  std::function<void(const std::exception_ptr& error, const QString& stackTrace)> reportFailure;

  // The installed hooks.
  [[nodiscard]] static ModelServices& current();

  class Scope;
};

// Installs a set of hooks for its own life and puts the previous set back afterwards.
class ModelServices::Scope final {
 public:
  explicit Scope(ModelServices services);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  ModelServices previous_;
};

}  // namespace model
