#include "model/match_created_player.h"

#include "model/match_application.h"
#include "model/match_application_player_table.h"
#include "model/match_item.h"
#include "model/player_item.h"
#include "model/squad_dates.h"
#include "model/tournament.h"
#include "model/tournament_application.h"
#include "model/tournament_application_player_table.h"
#include "model/unset_date.h"

namespace model {

datetime::DateTime createdPlayerJoinDate(const datetime::DateTime& matchDate,
                                         const datetime::DateTime& tournamentStart) {
  const datetime::DateTime matchDay = startOfLocalDay(matchDate);
  if (isSetDate(tournamentStart)) {
    const datetime::DateTime startDay = startOfLocalDay(tournamentStart);
    if (!startDay.isAfter(matchDay)) return startDay;
  }
  return matchDay;
}

std::shared_ptr<PlayerItem> newTeamPlayerForMatch(const MatchItem& match, bool homeSide) {
  auto player = std::make_shared<PlayerItem>();
  player->newRecordFill();
  player->setState(zym::ZymDataItemState::create);
  player->setTeamId(homeSide ? match.teamHomeId() : match.teamAwayId());
  player->setDateJoined(createdPlayerJoinDate(match.date(), match.tournament()->dateStarted()));
  return player;
}

std::shared_ptr<MatchApplicationPlayerTable> placeCreatedPlayerOnApplicationScreen(
    MatchApplication& matchApplication, const datetime::DateTime& matchDate, PlayerItem& player,
    int shirtNumber, TournamentApplication& tournamentApplication) {
  const datetime::DateTime matchDay = startOfLocalDay(matchDate);
  if (matchDate.year() > 1900 && player.dateJoined().isAfter(matchDay)) {
    player.setDateJoined(matchDay);
  }
  std::shared_ptr<MatchApplicationPlayerTable> row;
  for (const auto& existing : matchApplication.players().rows()) {
    if (existing->playerId() == player.id()) {
      row = existing;
      break;
    }
  }
  if (!row) {
    row = std::make_shared<MatchApplicationPlayerTable>();
    row->setPlayerId(player.id());
    row->setIsStarting(true);
    matchApplication.players().addRow(row);
  }
  row->setTShirtNumber(shirtNumber);

  bool onTournamentApplication = false;
  for (const auto& existing : tournamentApplication.players().rows()) {
    if (existing->playerId() == player.id()) onTournamentApplication = true;
  }
  if (!onTournamentApplication) {
    auto added = std::make_shared<TournamentApplicationPlayerTable>();
    added->setPlayerId(player.id());
    added->setIsStarting(true);
    tournamentApplication.players().addRow(added);
  }
  return row;
}

}  // namespace model
