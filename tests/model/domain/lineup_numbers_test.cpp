// Shirt numbers of a match by source, the remembered tables, line-up numbers and the number
// a match application gives.
#include "model/match_application.h"
#include "model/match_application_player_table.h"
#include "model/match_player_numbers.h"
#include "model/player_item.h"
#include "model/team_item.h"
#include "model/team_item_footballers_table.h"
#include "model/tournament_application.h"
#include "model/tournament_application_player_table.h"
#include "model/tournament_team.h"
#include "tests/model/domain/rules_records.h"

namespace {

using datetime::DateTime;
using model::MatchPlayerNumbers;
using Source = model::MatchPlayerNumberSource;

class LineupNumbers : public modeltest::RegisteredModel {
 protected:
  void TearDown() override { MatchPlayerNumbers::forgetAllRemembered(); }

  static std::shared_ptr<model::MatchApplication> application(
      const QString& matchId, std::initializer_list<std::pair<QString, int>> rows,
      const QString& teamId = "") {
    auto a = std::make_shared<model::MatchApplication>();
    a->setId("ma-" + matchId + QString::number(rows.size()) + teamId);
    a->setMatchId(matchId);
    a->setTeamId(teamId);
    for (const auto& [player, number] : rows) {
      auto row = std::make_shared<model::MatchApplicationPlayerTable>();
      row->setPlayerId(player);
      row->setTShirtNumber(number);
      a->players().addRow(row);
    }
    return a;
  }
  static std::shared_ptr<model::TournamentApplication> squad(
      std::initializer_list<std::tuple<QString, int, DateTime>> rows) {
    auto a = std::make_shared<model::TournamentApplication>();
    a->setId("ta");
    for (const auto& [player, number, left] : rows) {
      auto row = std::make_shared<model::TournamentApplicationPlayerTable>();
      row->setPlayerId(player);
      row->setTShirtNumber(number);
      row->setDateLeft(left);
      a->players().addRow(row);
    }
    return a;
  }
  static std::shared_ptr<model::PlayerItem> card(const QString& id, const QString& mainId = "",
                                                 int own = 0) {
    auto p = std::make_shared<model::PlayerItem>();
    p->setId(id);
    p->setMainPlayerId(mainId);
    p->setTShirtNumber(own);
    return p;
  }
  const DateTime matchDate = DateTime::local(2025, 5, 10, 18, 30);
  const DateTime unset = DateTime::utc(1754);
};

TEST_F(LineupNumbers, SourcesRankByPriorityAndTheFullerApplicationWinsAClash) {
  auto team = std::make_shared<model::TeamItem>();
  team->setId("team");
  auto rosterRow = std::make_shared<model::TeamItemFootballersTable>();
  rosterRow->setPlayerId("main-3");
  rosterRow->setTShirtNumber(33);
  team->footballersTable().addRow(rosterRow);

  const auto table = MatchPlayerNumbers::build(
      {application("m-1", {{"p1", 5}}), application("m-1", {{"p1", 9}, {"p2", 0}, {"p4", 4}}),
       application("m-2", {{"p5", 50}})},
      matchDate, "m-1",
      {squad({{"p2", 7, unset},
              {"p6", 6, DateTime::local(2025, 5, 10, 8)},   // left on the match day
              {"p7", 17, DateTime::local(2025, 5, 11, 8)},  // left the day after
              {"p8", 18, DateTime::utc(9999, 12, 31)}})},
      {team});

  struct Case {
    std::shared_ptr<model::PlayerItem> player;
    std::optional<MatchPlayerNumbers::Lookup> expected;
  } cases[] = {
      {card("p1"), MatchPlayerNumbers::Lookup{9, Source::matchApplication}},
      {card("p2"), MatchPlayerNumbers::Lookup{7, Source::tournamentApplication}},
      {card("team-card-3", "main-3"), MatchPlayerNumbers::Lookup{33, Source::teamRoster}},
      {card("p5"), std::nullopt},
      {card("p6"), std::nullopt},
      {card("p7"), MatchPlayerNumbers::Lookup{17, Source::tournamentApplication}},
      {card("p8"), MatchPlayerNumbers::Lookup{18, Source::tournamentApplication}},
      {card(""), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.lookup(*c.player), c.expected) << c.player->id().toStdString();
  }
  EXPECT_EQ(table.numberOf(*card("p4")), 4);
  EXPECT_EQ(table.numberOf(*card("nobody")), 0);
}

TEST_F(LineupNumbers, LineupNumbersAskTheFallbackBeforeTheTournamentApplication) {
  const model::MatchApplicationList applications{application("m-1", {{"p1", 0}, {"p3", 3}})};
  const model::TournamentApplicationList squads{squad({{"p1", 7, unset}})};
  struct Case {
    const char* name;
    model::LineupShirtNumbers::Fallback fallback;
    std::shared_ptr<model::PlayerItem> player;
    int expected;
  } cases[] = {
      {"fallback first", [](const model::PlayerItem&) { return 11; }, card("p1"), 11},
      {"fallback 0 is none", [](const model::PlayerItem&) { return 0; }, card("p1"), 7},
      {"no fallback", nullptr, card("p1"), 7},
      {"match application beats the fallback", [](const model::PlayerItem&) { return 11; },
       card("p3"), 3},
      {"own number last", [](const model::PlayerItem&) { return std::nullopt; }, card("p9", "", 21),
       21},
  };
  for (const Case& c : cases) {
    const auto numbers = model::LineupShirtNumbers::fromMatchApplications(applications, c.fallback,
                                                                          matchDate, "m-1", squads);
    EXPECT_EQ(numbers.of(*c.player), c.expected) << c.name;
  }
}

TEST_F(LineupNumbers, FourTablesAreRememberedMostRecentLast) {
  auto table = [&](const QString& id) { return MatchPlayerNumbers::build({}, matchDate, id, {}); };
  for (const char* id : {"m1", "m2", "m3", "m4"}) MatchPlayerNumbers::remember(table(id));
  MatchPlayerNumbers::remember(table("m1"));  // m1 becomes the most recent
  MatchPlayerNumbers::remember(table("m5"));  // drops m2, the oldest
  EXPECT_TRUE(MatchPlayerNumbers::known("m1"));
  EXPECT_FALSE(MatchPlayerNumbers::known("m2"));
  EXPECT_TRUE(MatchPlayerNumbers::known("m5"));
  MatchPlayerNumbers::remember(table("00000000-0000-0000-0000-000000000000"));
  EXPECT_TRUE(MatchPlayerNumbers::known("m3"));
}

TEST_F(LineupNumbers, TheOwnTeamsApplicationIsAskedFirstWithoutMainProfiles) {
  auto tournamentTeam = rulestest::cached<model::TournamentTeam>("tt-home");
  tournamentTeam->setTeamId("team-home");
  auto away = application("m-1", {{"p1", 8}}, "team-away");
  auto home = application("m-1", {{"p1", 4}});
  home->setTournamentTeamId("tt-home");
  const model::MatchApplicationList applications{away, home};

  auto player = card("p1");
  player->setTeamId("team-home");
  EXPECT_EQ(model::matchApplicationNumber(applications, *player, "m-1"), 4);
  player->setTeamId("");
  EXPECT_EQ(model::matchApplicationNumber(applications, *player, "m-1"), 8);
  EXPECT_EQ(model::matchApplicationNumber(applications, *player, "m-2"), 0);
  EXPECT_EQ(model::matchApplicationNumber(applications, *card("team-card", "p1"), "m-1"), 0);
}

}  // namespace
