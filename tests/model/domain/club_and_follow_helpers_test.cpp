#include "model/club_and_follow_helpers.h"
#include "model/individual_match_item.h"
#include "model/individual_tournament_player.h"
#include "model/model_services.h"
#include "model/player_item.h"
#include "model/tournament_application_player_table.h"
#include "model/tournament_standing.h"
#include "model/tournament_standing_table.h"
#include "platform/reactive/observable.h"
#include "tests/model/generated/registered_model.h"

#include <gtest/gtest.h>

namespace modeltest {
namespace {

const QString kCard = QStringLiteral("aa000000-0000-4000-8000-000000000001");
const QString kMain = QStringLiteral("aa000000-0000-4000-8000-000000000002");

TEST(ClubTeams, PlanAndTheTeamToReuse) {
  const auto reuse = model::planClubTeamForTournament(2014, 3, 2015);
  EXPECT_TRUE(reuse.reuseExisting);
  EXPECT_EQ(reuse.birthYear, std::nullopt);
  EXPECT_EQ(model::planClubTeamForTournament(std::nullopt, 0, 2015).birthYear, 2015);
  EXPECT_EQ(model::planClubTeamForTournament(2012, 0, 2015).birthYear, 2012);

  const QStringList teams{"Dynamo 2014", " dynamo ", "Dynamo"};
  EXPECT_EQ(model::indexOfClubTeamToReuse(QStringLiteral("DYNAMO"), teams), 1);
  EXPECT_EQ(model::indexOfClubTeamToReuse(QStringLiteral("Spartak"), teams), 0);
  EXPECT_EQ(model::indexOfClubTeamToReuse(QStringLiteral("  "), teams), 0);
}

TEST(ScreenActivity, LabelTextAndFallback) {
  EXPECT_EQ(model::screenActivityLine("Match", "  ", "idle"), QStringLiteral("idle"));
  EXPECT_EQ(model::screenActivityLine("Match", "Final", "idle"), QStringLiteral("Match: Final"));
  EXPECT_EQ(model::screenActivityLine(" ", "Final", "idle"), QStringLiteral("Final"));
}

class FollowedPlayers : public RegisteredModel {};

TEST_F(FollowedPlayers, CoveredThroughAnotherFollowedMainCard) {
  const struct {
    QString mainPlayerId;
    std::optional<QString> mainId;
    bool covered;
  } cases[] = {
      {kMain + QStringLiteral(".PlayerItem"), kMain, true},
      {QStringLiteral(" ") + kMain + QStringLiteral(" "), kMain, true},
      {kCard, kCard, false},
      {QString(zym::kZymEmptyGuid), std::nullopt, false},
      {QString(), std::nullopt, false},
  };
  auto card = std::make_shared<model::PlayerItem>();
  card->setId(kCard);
  for (const auto& c : cases) {
    card->setMainPlayerId(c.mainPlayerId);
    EXPECT_EQ(model::followed_players::mainProfileIdOf(*card), c.mainId)
        << c.mainPlayerId.toStdString();
    EXPECT_EQ(model::followed_players::isCoveredByMainProfileSubscription(
                  *card, [](const QString& id) { return id == kMain; }),
              c.covered)
        << c.mainPlayerId.toStdString();
  }
  card->setMainPlayerId(kMain);
  EXPECT_FALSE(model::followed_players::isCoveredByMainProfileSubscription(
      *card, [](const QString&) { return false; }));
  EXPECT_FALSE(model::followed_players::isCoveredByMainProfileSubscription(*card, {}));
}

TEST_F(FollowedPlayers, StandingsRowsByPosition) {
  auto standing = std::make_shared<model::TournamentStanding>();
  for (int position : {3, 1, 2}) {
    auto row = std::make_shared<model::TournamentStandingTable>();
    row->setPosition(position);
    standing->table().addRow(row);
  }
  auto deleted = std::make_shared<model::TournamentStandingTable>();
  deleted->setPosition(0);
  deleted->setDocState(zym::ZymDataItemDocState::deleted);
  standing->table().addRow(deleted);
  std::vector<std::int64_t> positions;
  for (const auto& row : standing->rowsSortedByPosition()) positions.push_back(row->position());
  EXPECT_EQ(positions, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(FollowedPlayers, IndividualMatchTimeNotifierAndRowTexts) {
  auto match = std::make_shared<model::IndividualMatchItem>();
  match->setId(QStringLiteral("m1"));
  EXPECT_EQ(match->valueNotifier(), nullptr);  // no individual play-off page
  {
    std::map<QString, std::unique_ptr<reactive::Observable<int>>> notifiers;
    model::ModelServices::Scope services(
        model::ModelServices{.individualMatchTimeNotifier = [&](const QString& id) {
          auto& notifier = notifiers[id];
          if (!notifier) notifier = std::make_unique<reactive::Observable<int>>(0);
          return notifier.get();
        }});
    reactive::Observable<int>* notifier = match->valueNotifier();
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->value(), 0);
    EXPECT_EQ(match->valueNotifier(), notifier);
  }
  EXPECT_EQ(match->valueNotifier(), nullptr);

  auto card = std::make_shared<model::PlayerItem>();
  card->setId(kCard);
  card->setLastName(QStringLiteral("Petrov"));
  card->setFirstName(QStringLiteral("Ivan"));
  client().addItemToCache(card);
  auto applicationRow = std::make_shared<model::TournamentApplicationPlayerTable>();
  applicationRow->setPlayer(card);
  EXPECT_EQ(applicationRow->toString(), QStringLiteral("Petrov Ivan "));
  auto participant = std::make_shared<model::IndividualTournamentPlayer>();
  participant->setId(QStringLiteral("row-7"));
  participant->setPlayer(card);
  EXPECT_EQ(participant->toString(), card->toString() + QStringLiteral(" - row-7"));
}

}  // namespace
}  // namespace modeltest
