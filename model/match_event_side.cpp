#include "model/match_event_side.h"

#include "model/id_text.h"
#include "model/playoff_match_numbering.h"
#include "model/tournament_team.h"

namespace model {

namespace {

bool same(const QString& a, const QString& b) { return holdsId(a) && holdsId(b) && a == b; }

}  // namespace

MatchEventSide resolveMatchEventSide(const MatchEventSideInput& in) {
  // Both sides may be the same team (a training match): an id equal to both sides is no
  // answer, so an explicit side value below still decides.
  const auto oneSide = [](const QString& id, const QString& home, const QString& away) {
    const bool isHome = same(id, home);
    const bool isAway = same(id, away);
    if (isHome && !isAway) return MatchEventSide::home;
    if (isAway && !isHome) return MatchEventSide::away;
    return MatchEventSide::none;
  };
  const MatchEventSide direct =
      holdsId(in.eventTournamentTeamId)
          ? oneSide(in.eventTournamentTeamId, in.homeTournamentTeamId, in.awayTournamentTeamId)
          : oneSide(in.eventTeamId, in.homeTeamId, in.awayTeamId);
  if (direct != MatchEventSide::none) return direct;
  if (in.eventSideValue == 1) return MatchEventSide::home;
  if (in.eventSideValue == 2) return MatchEventSide::away;
  const auto byTeam = [&](const QString& teamId) -> MatchEventSide {
    if (same(teamId, in.homeTeamId) || same(teamId, in.homeTournamentTeamTeamId)) {
      return MatchEventSide::home;
    }
    if (same(teamId, in.awayTeamId) || same(teamId, in.awayTournamentTeamTeamId)) {
      return MatchEventSide::away;
    }
    return MatchEventSide::none;
  };
  if (holdsId(in.eventTeamId)) {
    if (const MatchEventSide side = byTeam(in.eventTeamId); side != MatchEventSide::none) {
      return side;
    }
  }
  if (holdsId(in.eventTournamentTeamTeamId)) return byTeam(in.eventTournamentTeamTeamId);
  return MatchEventSide::none;
}

MatchEventSide MatchItem::eventSide(const zym::ZymDataItem& record) const {
  // Records without some of the fields (a best player has no team or side) read them as unset.
  const auto textOf = [&record](const QString& field) {
    return record.findField(field) != nullptr ? record.stringValue(field) : QString();
  };
  MatchEventSideInput in;
  in.eventTournamentTeamId = textOf(QStringLiteral("tournamentTeamId"));
  in.eventTeamId = textOf(QStringLiteral("teamId"));
  if (record.findField(QStringLiteral("tournamentTeamId")) != nullptr) {
    if (const auto participant = std::dynamic_pointer_cast<TournamentTeam>(
            record.getReferentOrNull(QStringLiteral("tournamentTeamId")))) {
      in.eventTournamentTeamTeamId = participant->teamId();
    }
  }
  if (record.findField(QStringLiteral("teamSide")) != nullptr) {
    in.eventSideValue =
        static_cast<int>(playoffStoredEnumValue(record, QStringLiteral("teamSide")));
  }
  in.homeTeamId = teamHomeId();
  in.awayTeamId = teamAwayId();
  in.homeTournamentTeamId = tournamentTeamHomeId();
  in.awayTournamentTeamId = tournamentTeamAwayId();
  in.homeTournamentTeamTeamId = tournamentTeamHome()->teamId();
  in.awayTournamentTeamTeamId = tournamentTeamAway()->teamId();
  return resolveMatchEventSide(in);
}

}  // namespace model
