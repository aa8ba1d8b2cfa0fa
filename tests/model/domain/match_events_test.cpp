// Event sides, players, validation, text form, sessions, additional types and shoot-outs.
#include "tests/model/domain/match_fixture.h"

#include "model/enums/e_match_event_type.h"
#include "model/match_best_player_item.h"
#include "model/match_event_additional_type.h"
#include "model/match_event_side.h"
#include "model/match_orientation.h"
#include "model/penalty_series_progress.h"
#include "model/player_item.h"

namespace modeltest {
namespace {

using model::MatchEventSide;

TEST(MatchEventSideRule, TheFirstRuleThatAppliesDecides) {
  // Home: team h, tournament team th (team hth); away: team a, tournament team ta (team ata).
  const auto input = [](QString eventTeam, int side, QString eventTournamentTeam,
                        QString eventTournamentTeamTeam, QString homeTeam = "h") {
    return model::MatchEventSideInput{
        "a",      "ta", "ata", eventTeam, side, eventTournamentTeam, eventTournamentTeamTeam,
        homeTeam, "th", "hth"};
  };
  const struct {
    model::MatchEventSideInput in;
    MatchEventSide side;
    const char* why;
  } cases[] = {
      {input("", 1, "ta", ""), MatchEventSide::away, "tournament team beats the side value"},
      {input("", 0, "th", ""), MatchEventSide::home, "tournament team"},
      {input("a", 1, "", ""), MatchEventSide::away, "team beats the side value"},
      {input("", 2, "", ""), MatchEventSide::away, "side value alone"},
      {input("", 1, "", ""), MatchEventSide::home, "side value alone"},
      {input("", 0, "", ""), MatchEventSide::none, "nothing known"},
      {input("hth", 0, "", "", ""), MatchEventSide::home, "team of the home tournament team"},
      {input("ata", 0, "", ""), MatchEventSide::away, "team of the away tournament team"},
      {input("", 0, "tx", "hth"), MatchEventSide::home, "tournament team's own team"},
      {input("x", 0, "", ""), MatchEventSide::none, "unknown team"},
      {input("00000000-0000-0000-0000-000000000000", 2, "", ""), MatchEventSide::away,
       "the all-zero id is no team"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::resolveMatchEventSide(c.in), c.side) << c.why;
  }
  // Both sides the same team: the team says nothing, the explicit side decides.
  auto same = input("h", 2, "", "");
  same.awayTeamId = "h";
  EXPECT_EQ(model::resolveMatchEventSide(same), MatchEventSide::away);
  same.eventSideValue = 0;
  EXPECT_EQ(model::resolveMatchEventSide(same), MatchEventSide::home);
  EXPECT_EQ(model::toString(MatchEventSide::away), "MatchEventSide.away");
}

class MatchEvents : public MatchFixture {};

TEST_F(MatchEvents, EventSideReadsTheRecordAndTheMatch) {
  team("team-lions", "Lions");
  participant("tt-lions", "team-lions");
  stage("s-1", "Groups", 0);
  auto m = match();
  m->setTournamentStageId("s-1");
  m->setTournamentTeamHomeId("tt-lions");
  auto e = event(3);
  e->setTeamId("team-lions");
  EXPECT_EQ(m->eventSide(*e), MatchEventSide::home) << "rule 4 with no home team id";
  auto other = event(3);
  other->setTournamentTeamId("tt-lions");
  other->setFieldValue(QStringLiteral("teamSide"), 2);
  EXPECT_EQ(m->eventSide(*other), MatchEventSide::home);

  // A best player of the match names only a tournament team.
  auto best = std::make_shared<model::MatchBestPlayerItem>();
  EXPECT_EQ(m->eventSide(*best), MatchEventSide::none);
  best->setTournamentTeamId("tt-lions");
  EXPECT_EQ(m->eventSide(*best), MatchEventSide::home);
}

TEST_F(MatchEvents, AGoalNeedsTwoDifferentPeopleAsScorerAndAssistant) {
  auto card1 = cached<model::PlayerItem>("card-1");
  auto card2 = cached<model::PlayerItem>("card-2");
  card1->setMainPlayerId("person-1");
  card2->setMainPlayerId("person-1");
  cached<model::PlayerItem>("card-3")->setMainPlayerId("person-3");
  const struct {
    int type;
    const char* first;
    const char* second;
    bool same;
  } cases[] = {{3, "card-1", "card-1", true},
               {3, "card-1", "card-2", true},
               {3, "card-1", "card-3", false},
               {15, "card-1", "card-2", false},
               {3, "card-1", "", false}};
  for (const auto& c : cases) {
    auto e = event(c.type);
    e->setTeamPlayer1Id(c.first);
    e->setTeamPlayer2Id(c.second);
    EXPECT_EQ(e->hasSameGoalParticipants(), c.same) << c.first << c.second;
    const zym::ZymValidateResult result = e->validateFieldValues();
    EXPECT_EQ(result.isValid(), !c.same);
    EXPECT_EQ(result.message("teamPlayer2Id"),
              c.same ? "The goalscorer and assistant must be different players." : "");
  }
  auto ownCards = event(3);
  ownCards->setPlayer1Id("card-1");
  ownCards->setPlayer2Id("card-2");
  EXPECT_TRUE(ownCards->hasSameGoalParticipants()) << "own cards are used without team cards";
}

TEST_F(MatchEvents, GoalWithoutScorer) {
  const struct {
    int type;
    bool scored;
    const char* scorer;
    bool without;
  } cases[] = {{15, false, "", true}, {3, false, "", true},        {8, true, "", true},
               {8, false, "", false}, {3, false, "card-1", false}, {21, false, "", false}};
  for (const auto& c : cases) {
    auto e = event(c.type);
    e->setGoalByPenalty(c.scored);
    e->setTeamPlayer1Id(c.scorer);
    EXPECT_EQ(e->isGoalWithoutScorer(), c.without) << c.type;
  }
}

TEST_F(MatchEvents, TextForm) {
  cached<model::PlayerItem>("card-1")->setNickname("Ivanov");
  const struct {
    int type;
    int minute;
    int added;
    const char* player;
    const char* text;
  } cases[] = {
      {3, 45, 2, "card-1", "45'+ 2 min, Goal, Ivanov"},
      {6, 0, 0, "", "Period start"},
      {14, 0, 0, "", "Kick in penalty shoot-out"},
      {1, 12, 0, "", "12' min, Red card"},
  };
  for (const auto& c : cases) {
    auto e = event(c.type);
    e->setMinute(c.minute);
    e->setAddMinutes(c.added);
    e->setPlayer1Id(c.player);
    const auto name = model::EMatchEventType::fromValue(c.type)->name();
    QString expected = QString::fromUtf8(c.text);
    if (c.type == 6 || c.type == 14) expected = name;  // the type's own localised name
    EXPECT_EQ(e->toString(), expected) << c.type;
  }
  EXPECT_EQ(std::make_shared<model::MatchEvent>()->toString(), "Empty event");
}

TEST_F(MatchEvents, AnUnfinishedSessionEndsWithASessionStart) {
  const auto at = [&](int type, int hour, int minute, const QString& matchId = "m1") {
    auto e = event(type);
    e->setMatchId(matchId);
    e->setDate(datetime::DateTime::utc(2025, 6, 14, hour, minute));
    return e;
  };
  std::vector<std::shared_ptr<model::MatchEvent>> events{at(6, 10, 0), at(7, 10, 45)};
  EXPECT_FALSE(model::MatchEvent::hasUnfinishedSession(events, "m1"));
  events.push_back(at(29, 11, 0));
  EXPECT_TRUE(model::MatchEvent::hasUnfinishedSession(events, "m1"));
  events.push_back(at(5, 12, 0, "m2"));
  EXPECT_TRUE(model::MatchEvent::hasUnfinishedSession(events, "m1"));
  EXPECT_FALSE(model::MatchEvent::hasUnfinishedSession({}, "m1"));
}

TEST_F(MatchEvents, PlayersOfTheSlotsAndTheirNumbers) {
  auto player = cached<model::PlayerItem>("card-1");
  player->setTShirtNumber(7);
  auto keeper = cached<model::PlayerItem>("card-2");
  auto own = cached<model::PlayerItem>("own-1");
  auto m = match();
  auto e = event(3);
  e->setPlayer1Id("own-1");
  EXPECT_EQ(e->autoPlayer1(), own);

  e->selectPlayerForEditing(*m, player);
  EXPECT_EQ(e->teamPlayer1Id(), "card-1");
  EXPECT_EQ(e->tShirtNumber1(), 7);
  EXPECT_EQ(e->autoPlayer1(), player);
  e->setTShirtNumber1(99);
  e->selectPlayerForEditing(*m, player);
  EXPECT_EQ(e->tShirtNumber1(), 99) << "the same player keeps the slot's number";

  e->selectPlayerForEditing(*m, keeper, true);
  e->swapPlayers();
  EXPECT_EQ(e->teamPlayer1Id(), "card-2");
  EXPECT_EQ(e->teamPlayer2Id(), "card-1");

  auto stand = std::make_shared<model::PlayerItem>();
  stand->setId("stand-in");
  e->setSlotCard(false, stand);
  EXPECT_EQ(e->teamPlayer1(), stand);
  e->setTeamPlayer1(player);
  EXPECT_EQ(e->teamPlayer1(), player) << "writing the slot drops the in-memory card";
}

TEST_F(MatchEvents, NewEventsCarryTheDeviceStamp) {
  auto e = std::make_shared<model::MatchEvent>();
  e->newEventRecord();
  EXPECT_EQ(e->syncStatus(), zym::SyncStatus::changedLocally);
  EXPECT_EQ(e->dateCreatedClient(), e->lastChangeTimeLocal());
  EXPECT_EQ(e->lastChangeTime(), e->lastChangeTimeLocal());
  e->setDateLastChanged(e->lastChangeTimeLocal().addSeconds(60));
  EXPECT_EQ(e->lastChangeTime(), e->dateLastChanged());
}

TEST_F(MatchEvents, PredefinedAdditionalTypesHaveNamesAndIcons) {
  const auto corner = model::MatchEventAdditionalType::cornerKick();
  EXPECT_EQ(corner->id(), "20a6cf4a-6264-47ab-8e7d-23f240291606");
  EXPECT_EQ(corner->name(), "Corner kick");
  EXPECT_EQ(corner->iconPath(), "assets/images/additional_cornerkick.svg");
  EXPECT_EQ(model::MatchEventAdditionalType::coolMoment()->name(), "Dangerous moment");
  enum_localization::setLocalizationSource(
      {[] { return std::optional(enum_localization::EnumLanguage::thai); }, {}});
  EXPECT_EQ(model::MatchEventAdditionalType::offside()->name(), QString::fromUtf8("ล้ำหน้า"));
  EXPECT_EQ(model::MatchEventAdditionalType::pass()->name(), "");
}

TEST_F(MatchEvents, ProtocolTypesAndControlModes) {
  EXPECT_EQ(model::MatchEvent::protocolMatchEventList(), (std::vector<int>{3, 1, 21, 8, 15, 2}));
  using Mode = model::MatchEventControlsMode;
  EXPECT_EQ(model::nextControlsMode(Mode::main), Mode::combined);
  EXPECT_EQ(model::nextControlsMode(Mode::combined), Mode::additional);
  EXPECT_EQ(model::nextControlsMode(Mode::additional), Mode::main);
}

TEST(PenaltySeries, ProgressThroughMandatoryKicksSuddenDeathAndDecision) {
  using Phase = model::PenaltySeriesPhase;
  const auto kicks = [](int taken, int scored) {
    std::vector<bool> list(static_cast<std::size_t>(taken), false);
    for (int i = 0; i < scored; ++i) list[static_cast<std::size_t>(i)] = true;
    return list;
  };
  const struct {
    int homeTaken, homeScored, awayTaken, awayScored, count;
    model::PenaltySeriesProgress expected;
  } cases[] = {
      {4, 4, 5, 3, 5, {Phase::mandatory, std::nullopt, 0}},
      {5, 4, 5, 3, 5, {Phase::decided, 1, 0}},
      {5, 4, 5, 4, 5, {Phase::suddenDeath, std::nullopt, 1}},
      {6, 5, 5, 4, 5, {Phase::suddenDeath, std::nullopt, 1}},
      {6, 4, 6, 5, 5, {Phase::decided, 2, 1}},
      {3, 3, 0, 0, 5, {Phase::mandatory, std::nullopt, 0}},  // no early end
      {5, 4, 5, 3, 0, {Phase::decided, 1, 0}},               // 0 counts as 5
      {3, 1, 3, 0, 3, {Phase::decided, 1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::penaltySeriesProgress(kicks(c.awayTaken, c.awayScored),
                                           kicks(c.homeTaken, c.homeScored), c.count),
              c.expected)
        << c.homeTaken << ":" << c.awayTaken;
  }
  EXPECT_EQ(model::toString(Phase::suddenDeath), "PenaltySeriesPhase.suddenDeath");
}

}  // namespace
}  // namespace modeltest
