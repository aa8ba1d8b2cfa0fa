// Side names, titles, the text form, shirt numbers, colours and defaults of a match.
#include "tests/model/domain/match_fixture.h"
#include "tests/support/event_loop.h"

#include "model/enums/e_access_rights.h"
#include "model/enums/e_tournament_round.h"
#include "model/player_item.h"
#include "model/tournament_group.h"
#include "model/tournament_team_movement_rules_item.h"
#include "model/user_item.h"

namespace modeltest {
namespace {

class MatchTitles : public MatchFixture {
 protected:
  // A stage match Lions (home) against Tigers (away).
  std::shared_ptr<model::MatchItem> stageMatch(const QString& stageId) {
    team("team-lions", "Lions");
    team("team-tigers", "Tigers");
    participant("tt-lions", "team-lions");
    participant("tt-tigers", "team-tigers");
    auto m = match();
    m->setTournamentStageId(stageId);
    m->setTournamentTeamHomeId("tt-lions");
    m->setTournamentTeamAwayId("tt-tigers");
    return m;
  }
};

TEST_F(MatchTitles, SideNamesFallBackToPlaceholders) {
  stage("s-group", "Groups", 0);
  team("team-lions", "Lions");
  participant("tt-named", "team-lions")->setAdditionalName("Lions B");
  participant("tt-index", "")->setPlayerIndex(4);
  participant("tt-none", "");
  const struct {
    const char* stageId;
    const char* homeTeam;
    const char* homeParticipant;
    const char* expected;
  } cases[] = {
      {"", "", "", "[Home]"},
      {"", "team-lions", "", "Lions"},
      {"s-group", "", "tt-named", "Lions B"},
      {"s-group", "", "tt-index", "Tournament Team 4"},
      {"s-group", "", "tt-none", "[Tournament Team]"},
      {"s-group", "team-lions", "tt-missing", "[Tournament Team]"},
  };
  for (const auto& c : cases) {
    auto m = match();
    m->setTournamentStageId(c.stageId);
    m->setTeamHomeId(c.homeTeam);
    m->setTournamentTeamHomeId(c.homeParticipant);
    EXPECT_EQ(m->teamHomeName(), QString::fromUtf8(c.expected)) << c.homeParticipant;
  }
  EXPECT_EQ(match()->teamAwayName(), "[Away]");
}

TEST_F(MatchTitles, AFriendlyWithoutHomeTeamHasNoKnownParticipantsAndAnEmptyTitle) {
  team("team-tigers", "Tigers");
  auto m = match();
  m->setTeamAwayId("team-tigers");
  EXPECT_FALSE(m->hasKnownParticipants());
  EXPECT_EQ(m->broadcastTitle(), "");
  m->setTeamHomeId(team("team-lions", "Lions")->id());
  EXPECT_TRUE(m->hasKnownParticipants());
  EXPECT_EQ(m->broadcastTitle(), "Lions - Tigers");
  EXPECT_EQ(m->matchTeamHome()->name(), "Lions");
}

TEST_F(MatchTitles, PlayoffRoundNamesDependOnThePlaceTheStagePlaysFor) {
  const auto main = stage("s-main", "Cup", 1, 1);
  const auto lower = stage("s-lower", "Cup 5-8", 1, 5);
  using R = model::ETournamentRound;
  const struct {
    std::shared_ptr<const R> round;
    const model::TournamentStage* stage;
    const char* expected;
  } cases[] = {
      {R::grandFinal(), main.get(), "Final"},
      {R::halfFinal(), main.get(), "Semifinal"},
      {R::matchFor3rdPlace(), main.get(), "Match for 3rd place"},
      {R::grandFinal(), lower.get(), "match for 5 place"},
      {R::matchFor3rdPlace(), lower.get(), "match for 7 place"},
      {R::halfFinal(), lower.get(), "match for 5-8 places"},
      {R::one4(), lower.get(), "match for 5-8 places"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::MatchItem::playoffRoundName(*c.round, *c.stage), QString::fromUtf8(c.expected))
        << c.expected;
  }
}

TEST_F(MatchTitles, FallbackTitleJoinsStageRoundAndMatchNumber) {
  stage("s-cup", "Cup", 1);
  stage("s-group", "Groups", 0);
  const struct {
    const char* stageId;
    int round;
    int tour;
    int number;
    const char* expected;
  } cases[] = {
      {"s-cup", 1, 0, 1, "Cup Final"},
      {"s-cup", 2, 0, 2, "Cup Semifinal, match 2"},
      {"s-cup", 9, 0, 1, "Cup Match for 3rd place"},
      {"s-group", 0, 0, 0, "Groups"},
      {"s-group", 0, 3, 0, "Groups Tour 3"},
      {"", 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    auto m = match();
    m->setTournamentStageId(c.stageId);
    m->setFieldValue(QStringLiteral("tournamentRound"), c.round);
    m->setTourNumber(c.tour);
    m->setMatchNumber(c.number);
    EXPECT_EQ(m->fallbackTitle(), QString::fromUtf8(c.expected)) << c.expected;
    EXPECT_EQ(m->broadcastTitle(), QString::fromUtf8(c.expected)) << "no participants";
  }
}

TEST_F(MatchTitles, StageTitleFallsBackToTheTournamentsShortName) {
  auto tournament = cached<model::Tournament>("tour-1");
  tournament->setName("Spring Cup 2025");
  auto m = match();
  m->setTournamentId("tour-1");
  EXPECT_EQ(m->stageTitle(), "Spring Cup 2025");
  tournament->setShortName("Spring");
  EXPECT_EQ(m->stageTitle(), "Spring");
}

TEST_F(MatchTitles, HeadlinesAndTheBroadcastTitleWithAgeAndField) {
  auto m = stageMatch(stage("s-group", "Groups", 0)->id());
  m->setScoresHomeTeam(2);
  m->setScoresAwayTeam(1);
  EXPECT_EQ(m->resultHeadline(), QString::fromUtf8("Lions 2 — 1 Tigers"));
  auto tournament = cached<model::Tournament>("tour-1");
  m->setTournamentId("tour-1");
  EXPECT_EQ(m->broadcastTitleWithAgeField(), QString::fromUtf8("Lions - Tigers · Open"));
  tournament->setMaxAge(12);
  m->setStadiumField(" 2 ");
  EXPECT_EQ(m->broadcastTitleWithAgeField(), QString::fromUtf8("Lions - Tigers · U12 · Field 2"));
  m->setStadiumField("Field A");
  EXPECT_EQ(m->broadcastTitleWithAgeField(), QString::fromUtf8("Lions - Tigers · U12 · Field A"));
}

TEST_F(MatchTitles, TextFormCarriesTechnicalResultPenaltiesAndDate) {
  auto m = stageMatch(stage("s-group", "Groups", 0)->id());
  m->setDate(datetime::DateTime::local(2025, 6, 14, 18, 30));
  const struct {
    int home, away, homePen, awayPen;
    bool technical;
    const char* expected;
  } cases[] = {
      {1, 1, 5, 4, false, "Lions 1:1 pen: 5:4 Tigers (14.06.25)"},
      {3, 0, 0, 0, true, "Lions 3:0 tech Tigers (14.06.25)"},
      {2, 0, 0, 0, false, "Lions 2:0 Tigers (14.06.25)"},
  };
  for (const auto& c : cases) {
    m->setScoresHomeTeam(c.home);
    m->setScoresAwayTeam(c.away);
    m->setScoresHomeTeamPenalty(c.homePen);
    m->setScoresAwayTeamPenalty(c.awayPen);
    m->setIsTechnicalResult(c.technical);
    EXPECT_EQ(m->toString(), QString::fromUtf8(c.expected));
  }
  EXPECT_EQ(std::make_shared<model::MatchItem>()->toString(), "Empty match");
}

TEST_F(MatchTitles, APlayoffSlotShowsWhereItsTeamWillComeFrom) {
  stage("s-group", "Groups", 0);
  cached<model::TournamentGroup>("g-a")->setName("A");
  stage("s-cup", "Cup", 1);
  participant("tt-slot", "");
  auto m = match();
  m->setTournamentStageId("s-cup");
  m->setFieldValue(QStringLiteral("tournamentRound"), 2);
  m->setMatchNumber(1);
  m->setTournamentTeamHomeId("tt-slot");
  EXPECT_EQ(m->teamHomeName(), "[Tournament Team]");

  auto rule = cached<model::TournamentTeamMovementRulesItem>("rule-1");
  rule->setOldStageId("s-group");
  rule->setOldGroupId("g-a");
  rule->setOldPlaceInGroup(1);
  rule->setNewStageId("s-cup");
  rule->setFieldValue(QStringLiteral("newRound"), 2);
  rule->setNewMatchNumber(1);
  rule->setNewTeamIsHome(true);
  EXPECT_EQ(m->teamHomeName(), "Groups\nA 1");
}

TEST_F(MatchTitles, PlayerNumberComesFromTheFirstSourceThatKnowsIt) {
  auto player = cached<model::PlayerItem>("p-1");
  player->setTShirtNumber(7);
  auto m = match();
  auto goal = event(3);
  goal->setTShirtNumber1(9);

  EXPECT_EQ(m->getPlayerNumber({.event = goal.get(), .player1 = player.get()}), 9);
  EXPECT_EQ(m->getPlayerNumber({.player1 = player.get()}), 7) << "no controller registered";
  EXPECT_EQ(m->getPlayerNumber({.player1 = player.get(), .profile = false}), 0);
  EXPECT_EQ(m->getPlayerNumber({}), 0);

  model::ModelServices services;
  services.applicationShirtNumber = [](const QString& matchId, const model::PlayerItem& p) {
    return matchId == "m1" && p.id() == "p-1" ? 10 : 0;
  };
  services.cachedShirtNumber = [](const QString&, const model::PlayerItem&) { return 11; };
  const model::ModelServices::Scope scope(services);
  EXPECT_EQ(m->getPlayerNumber({.event = goal.get(), .player1 = player.get()}), 9);
  EXPECT_EQ(m->getPlayerNumber({.player2 = player.get()}), 10);
  model::ModelServices::current().applicationShirtNumber = nullptr;
  EXPECT_EQ(m->getPlayerNumber({.player2 = player.get(), .profile = false}), 11);
}

TEST_F(MatchTitles, ANewFriendlyStartsWithTheUsersTeamOnlyWithTheWriteRight) {
  auto lions = team("team-lions", "Lions");
  lions->setStadiumId("stadium-1");
  auto user = cached<model::UserItem>("u-1");
  user->setCurrentTeamId("team-lions");

  // No user or rights controller: nothing filled, no failure.
  auto plain = match("");
  plain->newRecordFill();
  EXPECT_FALSE(plain->id().isEmpty());
  EXPECT_EQ(plain->teamHomeId(), "");

  std::vector<std::int64_t> asked;
  model::ModelServices services;
  services.currentUser = [user] { return user; };
  services.hasRight = [&asked](const zym::ZymDataItem& item, const model::EAccessRights& right) {
    asked.push_back(right.value());
    return item.id() == "team-lions" && right.is(model::EAccessRights::Code::write);
  };
  const model::ModelServices::Scope scope(services);
  auto friendly = match("");
  friendly->newRecordFill();
  EXPECT_EQ(friendly->teamHomeId(), "team-lions");
  EXPECT_EQ(friendly->stadiumId(), "stadium-1");
  EXPECT_EQ(asked, std::vector<std::int64_t>{1});

  stage("s-group", "Groups", 0);
  auto staged = match("");
  staged->setTournamentStageId("s-group");
  staged->newRecordFill();
  EXPECT_EQ(staged->teamHomeId(), "");
}

TEST_F(MatchTitles, HelpersWithoutTheirControllerGiveNeutralAnswers) {
  auto m = match();
  EXPECT_NO_THROW(m->updateMatchWidgets());
  EXPECT_NO_THROW(testsupport::runTask(m->refreshRights()));
  EXPECT_FALSE(testsupport::runTask(m->getTeamsColors()));
  EXPECT_EQ(m->homeColors(), model::TeamColorPair{});
}

TEST_F(MatchTitles, TeamColoursAreKeptOnlyWhenTheSidesDidNotChangeDuringTheLoad) {
  team("team-lions", "Lions");
  team("team-tigers", "Tigers");
  team("team-bears", "Bears");
  auto m = match();
  m->setTeamHomeId("team-lions");
  m->setTeamAwayId("team-tigers");
  bool changeAway = false;
  model::ModelServices services;
  services.loadScoreboardColors = [&](std::shared_ptr<model::TeamItem> team)
      -> QCoro::Task<std::optional<model::TeamColorPair>> {
    if (changeAway) m->setTeamAwayId("team-bears");
    if (team->id() == "team-lions") co_return model::TeamColorPair{0xFFFF0000, 0xFF000000};
    co_return model::TeamColorPair{0xFF0000FF, 0xFFFFFFFF};
  };
  const model::ModelServices::Scope scope(services);
  EXPECT_TRUE(testsupport::runTask(m->getTeamsColors()));
  EXPECT_EQ(m->homeColors(), (model::TeamColorPair{0xFFFF0000, 0xFF000000}));
  EXPECT_EQ(m->awayColors(), (model::TeamColorPair{0xFF0000FF, 0xFFFFFFFF}));

  auto other = match("m2");
  other->setTeamHomeId("team-lions");
  other->setTeamAwayId("team-tigers");
  m = other;
  changeAway = true;
  EXPECT_FALSE(testsupport::runTask(other->getTeamsColors()));
  EXPECT_EQ(other->homeColors(), model::TeamColorPair{});
  EXPECT_EQ(other->awayColors(), model::TeamColorPair{});
}

TEST_F(MatchTitles, StateTestsAndSearchFields) {
  auto m = match();
  const struct {
    int status;
    bool going;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}};
  for (const auto& c : cases) {
    m->setFieldValue(QStringLiteral("status"), c.status);
    EXPECT_EQ(m->isGoing(), c.going) << c.status;
  }
  m->setFieldValue(QStringLiteral("matchRegime"), 2);
  EXPECT_TRUE(m->isMatchOffline());
  m->setIsPreliminary(true);
  EXPECT_TRUE(m->isDraft());
  EXPECT_EQ(m->searchFieldList(),
            (QStringList{"teamAwayId", "teamHomeId", "stadiumId", "tournamentStageId",
                         "tournamentTeamHomeId", "tournamentTeamAwayId"}));
}

}  // namespace
}  // namespace modeltest
