#pragma once

#include "platform/datetime/date_time.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <vector>

namespace zym {
class ZymDataRequestParams;
}

namespace model {

class PlayerItem;
class TournamentApplication;

// A squad member may be picked for a match when he had not left by the match day and had
// joined by then (by the squad row and by his own card).
[[nodiscard]] bool rosterRowIsSelectable(const datetime::DateTime& dateLeft,
                                         const datetime::DateTime& matchDate,
                                         const datetime::DateTime& playerDateJoined,
                                         const datetime::DateTime& rowDateJoined);

// The cards of the application's current rows that may be picked, in row order.
[[nodiscard]] std::vector<std::shared_ptr<PlayerItem>> selectableApplicationPlayers(
    const TournamentApplication& application, const datetime::DateTime& matchDate);

enum class RosterToggleAction { none, selectAll, clearAll };

// The select-all toggle of a side: what it does and who it would add.
struct RosterToggleState {
  RosterToggleAction action = RosterToggleAction::none;
  QStringList missingIds;

  // Equal actions and the same ids in any order.
  [[nodiscard]] bool operator==(const RosterToggleState& other) const;
  // "RosterToggleState(action: <name>, missingIds: [..])".
  [[nodiscard]] QString toString() const;
};
[[nodiscard]] std::size_t qHash(const RosterToggleState& state, std::size_t seed = 0);

// Nothing to add, nothing to clear.
[[nodiscard]] const RosterToggleState& rosterToggleNone();

[[nodiscard]] RosterToggleState rosterToggleState(const QStringList& applicationIds,
                                                  const QStringList& addableIds);

// Limits a request to the rows of players still in the team: not left by the end of today
// (the same reading of the leaving date as the pickers).
void addCurrentTeamRosterFilter(zym::ZymDataRequestParams& params);

}  // namespace model
