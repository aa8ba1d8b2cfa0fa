// Player cards, teams and tournament teams: names, card kinds, merge pairs, identification
// and the search for similar players.
#include "data_framework/query/zym_data_compare.h"
#include "model/achievement_item.h"
#include "model/match_best_player_item.h"
#include "model/model_services.h"
#include "model/player_card_kind.h"
#include "model/player_identity_rule.h"
#include "model/player_item.h"
#include "model/player_profile_identity.h"
#include "model/player_stats.h"
#include "model/similar_players.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/tournament_best_player_item.h"
#include "model/tournament_team.h"
#include "model/user_item.h"
#include "tests/model/domain/rules_records.h"
#include "tests/support/event_loop.h"

#include <nlohmann/json.hpp>

namespace {

using rulestest::cached;

class PlayersTeams : public modeltest::RegisteredModel {
 protected:
  static std::shared_ptr<model::PlayerItem> card(const QString& id, const QString& last,
                                                 const QString& first = "") {
    auto p = std::make_shared<model::PlayerItem>();
    p->setId(id);
    p->setLastName(last);
    p->setFirstName(first);
    return p;
  }
};

TEST_F(PlayersTeams, PlayerCardTextsAndContacts) {
  auto p = card("p1", "Petrov", "Ivan");
  p->setTShirtNumber(9);
  EXPECT_EQ(p->toString(), "(9) Petrov Ivan");
  p->setTShirtNumber(0);
  EXPECT_EQ(p->toString(), "Petrov Ivan");
  EXPECT_EQ(p->fullName(), "Petrov Ivan ");
  EXPECT_EQ(p->autoMainId(), "p1");
  p->setMainPlayerId("main");
  EXPECT_EQ(p->autoMainId(), "main");

  auto user = cached<model::UserItem>("u1");
  user->setPhone("555");
  user->setEmail("a@b.c");
  p->setUserId("u1");
  p->setPhone("777");
  EXPECT_EQ(p->contactPhone(), "555");
  EXPECT_EQ(p->contactEmail(), "a@b.c");
  p->setPendingMatch(true);
  EXPECT_EQ(p->contactPhone(), "777");
  EXPECT_EQ(p->contactEmail(), "");

  p->setFirstName(QString::fromUtf8("  Ivan\u200B  Jr "));
  const zym::ZymDataItem& base = *p;
  const auto json = base.toJson();
  EXPECT_EQ(json["firstName"], "Ivan Jr");
  EXPECT_EQ(p->firstName(), "Ivan Jr");
  EXPECT_EQ(base.searchFieldList(), (QStringList{"firstName", "lastName"}));
  EXPECT_EQ(static_cast<const zym::ZymDataItem&>(model::TeamItem()).searchFieldList(),
            (QStringList{"stadiumId", "cityId", "name"}));
}

TEST_F(PlayersTeams, TeamTextsColoursAndRights) {
  struct Case {
    int year;
    const char* text;
    const char* yearText;
  } cases[] = {{2000, "Lions", "2000"}, {2011, "Lions 2011", "2011"}, {1800, "Lions", ""}};
  for (const auto& c : cases) {
    model::TeamItem t;
    t.setName("Lions");
    t.setMaxPlayerYear(c.year);
    EXPECT_EQ(t.toString(), c.text);
    EXPECT_EQ(t.maxYearString(), c.yearText);
  }
  auto team = cached<model::TeamItem>("team");
  team->setTeamColorValue(0xff112233U);
  EXPECT_EQ(team->teamColor(), 0xff112233LL);
  EXPECT_EQ(team->teamColorValue(), 0xff112233U);
  team->setTeamColorValue(std::nullopt);
  EXPECT_EQ(team->teamColor(), 0);
  EXPECT_EQ(team->teamColorValue(), std::nullopt);
  EXPECT_TRUE(team->isFieldRequired("name"));
  EXPECT_FALSE(team->isFieldRequired("cityId"));

  // Without a rights controller: an empty table for the team, no failure.
  const model::ObjRightsTable none = team->rights();
  EXPECT_EQ(none.object, team);
  EXPECT_TRUE(none.rows.empty());
  model::ModelServices services;
  services.objRights = [](const zym::ZymDataItem& item) {
    return model::ObjRightsTable{nullptr, {{nullptr, item.id() == "team"}}};
  };
  const model::ModelServices::Scope registered(std::move(services));
  ASSERT_EQ(team->rights().rows.size(), 1U);
  EXPECT_TRUE(team->rights().rows[0].granted);
}

TEST_F(PlayersTeams, TournamentTeamNamesAndAgePlates) {
  auto team = cached<model::TeamItem>("team");
  team->setName("Lions");
  auto tournament = cached<model::Tournament>("t");
  model::TournamentTeam tt;
  tt.setPlayerIndex(0);
  EXPECT_EQ(tt.toString(), "Participant not selected");
  tt.setPlayerIndex(4);
  EXPECT_EQ(tt.toString(), "Tournament Team 4");
  tt.setTeamId("team");
  EXPECT_EQ(tt.toString(), "Lions");
  EXPECT_EQ(tt.getteamname(), "Lions");
  tt.setAdditionalName("Lions B");
  EXPECT_EQ(tt.toString(), "Lions B");
  EXPECT_EQ(tt.getteamname(), "Lions B");

  tt.setTournamentId("t");
  struct Case {
    int limit, year;
    bool show, plate;
  } cases[] = {
      {2012, 2012, true, false}, {2012, 2013, false, false}, {2012, 2013, true, true},
      {0, 2013, false, true},    {0, 0, true, false},
  };
  for (const auto& c : cases) {
    tournament->setMaxAge(c.limit);
    team->setMaxPlayerYear(c.year);
    tt.setShowMaxAge(c.show);
    EXPECT_EQ(tt.shouldShowMaxAgePlate(), c.plate) << c.limit << "/" << c.year;
  }
}

TEST_F(PlayersTeams, CardKindsAndMergePairs) {
  auto teamOnly = card("c1", "A");
  teamOnly->setTeamId("team-1");
  EXPECT_TRUE(model::isTeamCard(*teamOnly));
  EXPECT_FALSE(model::isTeamPlayerCard(*teamOnly));

  auto main = cached<model::PlayerItem>("main");
  auto a = card("a", "X");
  a->setMainPlayerId("main");
  a->setTeamId("team-1");
  auto b = card("b", "X");
  b->setMainPlayerId("main");
  b->setTeamId("team-1");
  auto other = card("o", "Y");
  other->setMainPlayerId("main-missing");
  EXPECT_EQ(model::mainProfileIdOf(*a), "main");
  EXPECT_EQ(model::mainProfileOf(a), main);
  EXPECT_EQ(model::mainProfileOf(main), main);

  auto pair = model::resolveMergePair(a, b, true);
  ASSERT_TRUE(std::holds_alternative<model::MergePair>(pair));
  EXPECT_EQ(std::get<model::MergePair>(pair), (model::MergePair{b, a}));
  b->setTeamId("team-2");
  EXPECT_EQ(std::get<model::MergePairProblem>(model::resolveMergePair(a, b, true)),
            model::MergePairProblem::nothingToMerge);
  EXPECT_EQ(std::get<model::MergePairProblem>(model::resolveMergePair(a, other, true)),
            model::MergePairProblem::mainProfileNotLoaded);
  EXPECT_EQ(std::get<model::MergePair>(model::resolveMergePair(a, other, false)),
            (model::MergePair{other, a}));
  auto otherMain = cached<model::PlayerItem>("main-2");
  other->setMainPlayerId("main-2");
  EXPECT_EQ(std::get<model::MergePair>(model::resolveMergePair(a, other, true)),
            (model::MergePair{otherMain, main}));

  zym::ZymCompare filter;
  model::addCardLevelFilter(filter, *a);
  ASSERT_EQ(filter.paramList().size(), 2U);
  EXPECT_EQ(*filter.paramList()[0].value().stringIf(), "team-1");
  EXPECT_EQ(filter.paramList()[1].comparisonOperator(), zym::ZymComparisonOperator::NotEqual);

  auto row = std::make_shared<model::PlayerStats>();
  row->setPlayerId("main");
  EXPECT_EQ(model::playerStatsRowOf({row}, *a), row);
  EXPECT_TRUE(model::playerStatsRowOf({row}, *other)->isEmpty());
}

TEST_F(PlayersTeams, AchievementsAreReloadedForTheCardAndItsMainProfile) {
  auto main = cached<model::PlayerItem>("main");
  auto teamCard = cached<model::PlayerItem>("team-card");
  teamCard->setMainPlayerId("main");
  int notified = 0;
  const auto notify = [&] { ++notified; };

  // Without the loader nothing changes and nobody is told.
  testsupport::runTask(teamCard->refreshAchievements(notify));
  EXPECT_TRUE(teamCard->allAchievements().empty());
  EXPECT_EQ(notified, 0);

  std::vector<QString> asked;
  model::ModelServices services;
  services.loadAllAchievements = [&](std::vector<std::shared_ptr<model::PlayerItem>> cards)
      -> QCoro::Task<model::PlayerAchievements> {
    for (const auto& c : cards) asked.push_back(c->id());
    model::PlayerAchievements found;
    found.achievements.push_back(std::make_shared<model::AchievementItem>());
    found.matchBestPlayers.push_back(std::make_shared<model::MatchBestPlayerItem>());
    found.tournamentBestPlayers.push_back(std::make_shared<model::TournamentBestPlayerItem>());
    co_return found;
  };
  const model::ModelServices::Scope scope(std::move(services));
  testsupport::runTask(teamCard->refreshAchievements(notify));
  EXPECT_EQ(asked, (std::vector<QString>{"team-card", "main"}));
  EXPECT_EQ(notified, 1);
  const auto all = teamCard->allAchievements();
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(all[0], teamCard->achievements[0]);
  EXPECT_EQ(all[2], teamCard->tournamentBestPlayers[0]);
  EXPECT_EQ(main->matchBestPlayers, teamCard->matchBestPlayers);
  EXPECT_TRUE(rulestest::detached<model::PlayerItem>("")->rights().rows.empty());
}

TEST(PlayerIdentity, ANumberOrANameIdentifiesAPlayer) {
  struct Case {
    std::int64_t number, effective;
  } numbers[] = {{7, 7}, {99, 99}, {100, 0}, {150, 50}, {-150, -50}};
  for (const auto& c : numbers) EXPECT_EQ(model::effectiveShirtNumber(c.number), c.effective);
  EXPECT_FALSE(model::playerCanBeIdentified(" ", "", 100));
  EXPECT_TRUE(model::playerCanBeIdentified("", "", 150));
  EXPECT_TRUE(model::playerCanBeIdentified("", "Ivanov", 0));
}

TEST_F(PlayersTeams, TypedNamesAreSplitAndSimilarPlayersRanked) {
  EXPECT_EQ(model::splitPlayerFullName("  ivanov   petr  ivanovich "),
            (std::pair<QString, QString>{"Ivanov", "Petr Ivanovich"}));
  EXPECT_EQ(model::splitPlayerFullName("PETROV"), (std::pair<QString, QString>{"Petrov", ""}));
  EXPECT_EQ(model::splitPlayerFullName("   "), (std::pair<QString, QString>{"", ""}));

  const model::PlayerList side{card("1", "Ivanova"), card("2", "Smirnov"), card("3", "Ivanov")};
  QStringList ids;
  for (const auto& p : model::similarTeamPlayersByLastName(side, "Ivanov")) ids << p->id();
  EXPECT_EQ(ids, (QStringList{"3", "1"}));

  const model::PlayerList server{card("a", QString::fromUtf8("Фёдоров"), "Ivan"),
                                 card("b", QString::fromUtf8("Федоров"), "I."),
                                 card("c", QString::fromUtf8("Петров"), "I")};
  ids.clear();
  for (const auto& p :
       model::similarDatabasePlayersByName(server, "I.", QString::fromUtf8("Федоров"))) {
    ids << p->id();
  }
  EXPECT_EQ(ids, (QStringList{"b", "a"}));
  EXPECT_DOUBLE_EQ(model::letterPairSimilarity("night", "nacht"), 0.25);
  EXPECT_DOUBLE_EQ(model::letterPairSimilarity("a", "b"), 0);
  EXPECT_DOUBLE_EQ(model::letterPairSimilarity("", ""), 1);
}

}  // namespace
