#pragma once

#include "model/match_item.h"

#include <QString>

namespace model {

// The ids and side value that place an event on a side. An id counts as missing when it is
// empty or the all-zero GUID.
struct MatchEventSideInput {
  QString awayTeamId;
  QString awayTournamentTeamId;
  QString awayTournamentTeamTeamId;
  QString eventTeamId;
  int eventSideValue = 0;
  QString eventTournamentTeamId;
  QString eventTournamentTeamTeamId;
  QString homeTeamId;
  QString homeTournamentTeamId;
  QString homeTournamentTeamTeamId;
};

// The first rule that applies decides: the event's tournament team, else its team, against
// the match's sides; then an explicit side value; then the teams behind tournament teams.
[[nodiscard]] MatchEventSide resolveMatchEventSide(const MatchEventSideInput& input);

}  // namespace model
