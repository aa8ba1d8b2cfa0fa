// Who may be picked for a match, the select-all toggle, the current-roster request, players
// created during a match, the opponent guard and application change notices.
#include "data_framework/query/zym_data_request_params.h"
#include "model/coach_item.h"
#include "model/match_application.h"
#include "model/match_application_invalidation.h"
#include "model/match_application_player_table.h"
#include "model/match_created_player.h"
#include "model/match_item.h"
#include "model/match_roster_selection.h"
#include "model/opponent_application_guard.h"
#include "model/player_item.h"
#include "model/squad_dates.h"
#include "model/team_coach_selection.h"
#include "model/team_item.h"
#include "model/team_item_coaches_table.h"
#include "model/tournament.h"
#include "model/tournament_application.h"
#include "model/tournament_application_player_table.h"
#include "model/tournament_team.h"
#include "tests/model/domain/rules_records.h"

#include <nlohmann/json.hpp>

namespace {

using datetime::DateTime;
using rulestest::cached;

class RosterSelection : public modeltest::RegisteredModel {
 protected:
  const DateTime match = DateTime::local(2025, 5, 10, 18, 30);
  const DateTime unset = DateTime::utc(1754);
};

TEST_F(RosterSelection, LeavingAndJoiningDatesDecideWhoMayBePicked) {
  struct Case {
    const char* name;
    DateTime left, cardJoined, rowJoined;
    bool selectable;
  } cases[] = {
      {"never left", unset, unset, unset, true},
      {"left in 9999", DateTime::utc(9999, 12, 31), unset, unset, true},
      {"left the day before", DateTime::local(2025, 5, 9, 12), unset, unset, false},
      {"left on the match day", DateTime::local(2025, 5, 10, 8), unset, unset, false},
      {"leaves after the match", DateTime::local(2025, 6, 1), unset, unset, true},
      {"left in 1900", DateTime::local(1900, 1, 2), unset, unset, false},
      {"row joined the day after", unset, unset, DateTime::local(2025, 5, 11, 1), false},
      {"card joined later that day", unset, DateTime::local(2025, 5, 10, 23), unset, true},
      {"card joined the day after", unset, DateTime::local(2025, 5, 11), unset, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model::rosterRowIsSelectable(c.left, match, c.cardJoined, c.rowJoined), c.selectable)
        << c.name;
  }
}

TEST_F(RosterSelection, SelectablePlayersKeepRowOrderAndUseTheCardsJoinDate) {
  auto late = cached<model::PlayerItem>("p-late");
  late->setDateJoined(DateTime::local(2025, 6, 1));
  cached<model::PlayerItem>("p-1");
  cached<model::PlayerItem>("p-2");
  model::TournamentApplication application;
  application.setId("ta");
  for (const char* id : {"p-2", "p-late", "p-gone", "p-1"}) {
    auto row = std::make_shared<model::TournamentApplicationPlayerTable>();
    row->setPlayerId(id);
    if (QString(id) == "p-gone") row->setDateLeft(DateTime::local(2025, 1, 1));
    application.players().addRow(row);
  }
  QStringList ids;
  for (const auto& p : model::selectableApplicationPlayers(application, match)) ids << p->id();
  EXPECT_EQ(ids, (QStringList{"p-2", "p-1"}));
}

TEST_F(RosterSelection, TheToggleSelectsTheMissingOrClearsAll) {
  using model::RosterToggleAction;
  struct Case {
    QStringList applied, addable;
    model::RosterToggleState expected;
  } cases[] = {
      {{"a"}, {}, model::rosterToggleNone()},
      {{"a"}, {"", "00000000-0000-0000-0000-000000000000"}, model::rosterToggleNone()},
      {{"a"}, {"a", "b", "b", "c"}, {RosterToggleAction::selectAll, {"b", "c"}}},
      {{"a", "b"}, {"b", "a"}, {RosterToggleAction::clearAll, {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model::rosterToggleState(c.applied, c.addable), c.expected)
        << c.expected.toString().toStdString();
  }
  const model::RosterToggleState ab{RosterToggleAction::selectAll, {"a", "b"}};
  const model::RosterToggleState ba{RosterToggleAction::selectAll, {"b", "a"}};
  EXPECT_EQ(ab, ba);
  EXPECT_EQ(qHash(ab), qHash(ba));
  EXPECT_EQ(ab.toString(), "RosterToggleState(action: selectAll, missingIds: [a, b])");
}

TEST_F(RosterSelection, TheCurrentRosterRequestReadsTheLeavingDateLikeThePickers) {
  zym::ZymDataRequestParams params;
  model::addCurrentTeamRosterFilter(params);
  auto row = [](const DateTime& left) {
    auto p = std::make_shared<model::PlayerItem>();
    p->setDateLeft(left);
    return p;
  };
  const DateTime today = DateTime::now();
  struct Case {
    const char* name;
    DateTime left;
    bool current;
  } cases[] = {
      {"unset", unset, true},
      {"never", DateTime::utc(9999, 12, 31), true},
      {"tomorrow", model::startOfLocalDay(today).addDays(1).addSeconds(3600), true},
      {"today", model::startOfLocalDay(today).addSeconds(60), false},
      {"last year", today.addDays(-365), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(params.compare().isValid(*row(c.left)), c.current) << c.name;
    EXPECT_EQ(!model::hasLeftSquadBy(c.left, today), c.current) << c.name;
  }
}

TEST_F(RosterSelection, APlayerCreatedDuringAMatchJoinsSinceTheTournamentBegan) {
  struct Case {
    DateTime tournamentStart, expected;
  } cases[] = {
      {DateTime::local(2025, 4, 1, 9), DateTime::local(2025, 4, 1)},
      {DateTime::local(2025, 6, 1), DateTime::local(2025, 5, 10)},
      {unset, DateTime::local(2025, 5, 10)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model::createdPlayerJoinDate(match, c.tournamentStart), c.expected);
  }
  auto tournament = cached<model::Tournament>("t-1");
  tournament->setDateStarted(DateTime::local(2025, 4, 1));
  model::MatchItem m;
  m.setDate(match);
  m.setTournamentId("t-1");
  m.setTeamHomeId("home");
  m.setTeamAwayId("away");
  const auto player = model::newTeamPlayerForMatch(m, false);
  EXPECT_EQ(player->teamId(), "away");
  EXPECT_FALSE(player->isEmpty());
  EXPECT_EQ(player->dateJoined(), DateTime::local(2025, 4, 1));
}

TEST_F(RosterSelection, PlacingACreatedPlayerAddsHimOnceToEachApplication) {
  model::MatchApplication matchApplication;
  matchApplication.setId("ma");
  model::TournamentApplication squad;
  squad.setId("ta");
  model::PlayerItem player;
  player.setId("p-new");
  player.setDateJoined(DateTime::local(2025, 6, 1));

  auto row =
      model::placeCreatedPlayerOnApplicationScreen(matchApplication, match, player, 12, squad);
  EXPECT_EQ(row->tShirtNumber(), 12);
  EXPECT_TRUE(row->isStarting());
  EXPECT_EQ(player.dateJoined(), DateTime::local(2025, 5, 10));
  auto again =
      model::placeCreatedPlayerOnApplicationScreen(matchApplication, match, player, 14, squad);
  EXPECT_EQ(again, row);
  EXPECT_EQ(row->tShirtNumber(), 14);
  EXPECT_EQ(matchApplication.players().rows().size(), 1U);
  ASSERT_EQ(squad.players().rows().size(), 1U);
  EXPECT_EQ(squad.players().rows()[0]->playerId(), "p-new");
}

TEST_F(RosterSelection, TheOpponentGuardBlocksCardsAndTheirMainProfiles) {
  const model::OpponentApplicationGuard guard({{"opp-card", "main-1"}}, {"opp-card", ""}, false);
  EXPECT_TRUE(guard.isAppliedForOpponent("", "opp-card"));
  EXPECT_TRUE(guard.isAppliedForOpponent("main-1", "my-card"));  // same person
  EXPECT_FALSE(guard.isAppliedForOpponent("main-2", "my-card"));
  EXPECT_FALSE(guard.isAppliedForOpponent("main-1", ""));
  EXPECT_TRUE(guard.blocksAdding(false, "main-1", "my-card", false));
  EXPECT_FALSE(guard.blocksAdding(true, "main-1", "my-card", false));
  EXPECT_FALSE(guard.blocksAdding(false, "main-1", "my-card", true));
  const model::OpponentApplicationGuard off({}, {"opp-card"}, true);
  EXPECT_FALSE(off.blocksAdding(false, "", "opp-card", false));
  EXPECT_EQ(model::toString(model::ApplicationCardTap::refuseOpponent),
            "ApplicationCardTap.refuseOpponent");
}

TEST_F(RosterSelection, SidesShareAClubThroughTheirTeams) {
  auto teamA = cached<model::TeamItem>("team-a");
  auto teamB = cached<model::TeamItem>("team-b");
  auto ttA = cached<model::TournamentTeam>("tt-a");
  ttA->setTeamId("team-a");
  auto ttA2 = cached<model::TournamentTeam>("tt-a2");
  ttA2->setTeamId("TEAM-A");
  cached<model::TeamItem>("TEAM-A");  // the same id in other letters
  auto ttB = cached<model::TournamentTeam>("tt-b");
  ttB->setTeamId("team-b");
  struct Case {
    const char* name;
    QString home, away, clubA, clubB;
    bool shared;
  } cases[] = {
      {"one team through two tournament teams", "tt-a", "tt-a2", "", "", true},
      {"teams without clubs", "tt-a", "tt-b", "", "", false},
      {"teams of one club", "tt-a", "tt-b", "club-1", "CLUB-1", true},
      {"teams of two clubs", "tt-a", "tt-b", "club-1", "club-2", false},
      {"uncached tournament team", "tt-a", "tt-missing", "club-1", "club-1", false},
  };
  for (const Case& c : cases) {
    teamA->setClubId(c.clubA);
    teamB->setClubId(c.clubB);
    model::MatchItem m;
    m.setTournamentTeamHomeId(c.home);
    m.setTournamentTeamAwayId(c.away);
    EXPECT_EQ(model::matchSidesShareClub(m), c.shared) << c.name;
  }
  model::MatchItem byTeams;
  byTeams.setTournamentTeamHomeId("");
  byTeams.setTournamentTeamAwayId("");
  byTeams.setTeamHomeId("team-a");
  byTeams.setTeamAwayId("team-b");
  teamA->setClubId("club-1");
  teamB->setClubId("club-1");
  EXPECT_TRUE(model::matchSidesShareClub(byTeams));
  model::MatchItem holdsNothing;
  holdsNothing.setTeamHomeId("team-a");
  holdsNothing.setTeamAwayId("team-b");
  EXPECT_FALSE(model::matchSidesShareClub(holdsNothing));
}

TEST_F(RosterSelection, ApplicationNoticesNameTheSideToRefresh) {
  using model::MatchApplicationInvalidation;
  const auto zero = "00000000-0000-0000-0000-000000000000";
  struct Case {
    nlohmann::ordered_json json;
    bool valid;
    const char* key;
    bool hasTeam;
  } cases[] = {
      {{{"id", "a"}, {"matchId", "m"}, {"tournamentTeamId", "tt"}, {"teamId", "t"}},
       true,
       "tt:tt",
       true},
      {{{"id", "a"}, {"matchId", "m"}, {"tournamentTeamId", zero}, {"teamId", "t"}},
       true,
       "t:t",
       true},
      {{{"id", "a"}, {"matchId", "m"}, {"teamId", 5}}, true, "t:", false},
      {{{"id", "a"}, {"matchId", zero}}, false, "", false},
      {{{"matchId", "m"}}, false, "", false},
  };
  for (const Case& c : cases) {
    const auto notice = MatchApplicationInvalidation::fromJson(c.json);
    ASSERT_EQ(notice.has_value(), c.valid) << c.json.dump();
    if (!notice) continue;
    EXPECT_EQ(notice->teamKey(), c.key);
    EXPECT_EQ(notice->hasTeam(), c.hasTeam);
  }
}

TEST_F(RosterSelection, AddingACoachTakesHisDefaultJob) {
  model::TeamItem team;
  team.setId("team");
  auto coach = cached<model::CoachItem>("coach");
  coach->setDefaultJobId("job-1");
  const auto row = model::addSelectedTeamCoach(team, coach);
  EXPECT_EQ(row->coachId(), "coach");
  EXPECT_EQ(row->coachJobId(), "job-1");
  EXPECT_EQ(row->ownerId(), "team");
  EXPECT_EQ(team.coachesTable().rows().size(), 1U);
}

}  // namespace
