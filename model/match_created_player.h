#pragma once

#include "platform/datetime/date_time.h"

#include <memory>

namespace model {

class MatchApplication;
class MatchApplicationPlayerTable;
class MatchItem;
class PlayerItem;
class TournamentApplication;

// A player created during a match counts as a member since the tournament began, when it
// began by the match day; otherwise since the match day.
[[nodiscard]] datetime::DateTime createdPlayerJoinDate(const datetime::DateTime& matchDate,
                                                       const datetime::DateTime& tournamentStart);

// A new unsaved card in the home (or away) team of the match.
[[nodiscard]] std::shared_ptr<PlayerItem> newTeamPlayerForMatch(const MatchItem& match,
                                                                bool homeSide);

// Puts a player created during the match on the match application with his number (and on
// the tournament application when he is not on it yet); returns his match application row.
std::shared_ptr<MatchApplicationPlayerTable> placeCreatedPlayerOnApplicationScreen(
    MatchApplication& matchApplication, const datetime::DateTime& matchDate, PlayerItem& player,
    int shirtNumber, TournamentApplication& tournamentApplication);

}  // namespace model
