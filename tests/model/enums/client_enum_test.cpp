#include "tests/model/enums/enum_fixture.h"

#include "data_framework/records/zym_data_client.h"
#include "model/enums/access_type.h"
#include "model/enums/banner_filters.h"
#include "model/enums/client_enums.h"
#include "model/enums/dashboard_metrics.h"
#include "model/enums/formation.h"
#include "model/enums/match_lists.h"
#include "model/enums/notification_filters.h"
#include "model/enums/page_element_color.h"
#include "model/enums/player_card_types.h"
#include "model/enums/referee_assignment_kind.h"

#include <vector>

namespace {

using namespace model;

template <class E>
std::vector<std::int64_t> integersOf(const std::vector<std::shared_ptr<E>>& values) {
  std::vector<std::int64_t> integers;
  for (const auto& value : values) integers.push_back(value->value());
  return integers;
}

TEST(ClientEnumTest, TextFormIsTypeDotIdentifierAndIndexKeepsDeclaredGaps) {
  EXPECT_EQ(toString(EMatchStatusFilter::ongoing), QStringLiteral("EMatchStatusFilter.ongoing"));
  EXPECT_EQ(toString(notification_page::ENotificationType::all),
            QStringLiteral("ENotificationType.all"));
  EXPECT_EQ(toString(PhoneGallerySaveResult::unsupported),
            QStringLiteral("PhoneGallerySaveResult.unsupported"));
  EXPECT_EQ(indexOf(OnFieldMenuItemPosition::zeroRowCenter), 3);
  EXPECT_EQ(indexOf(EMatchEventsListTypes::review), 6);
  EXPECT_EQ(
      members<EMatchStatusFilter>(),
      (std::vector<EMatchStatusFilter>{EMatchStatusFilter::ongoing, EMatchStatusFilter::future,
                                       EMatchStatusFilter::past, EMatchStatusFilter::none}));
  EXPECT_EQ(members<EBannerElementVisibility>().size(), 27u);
  EXPECT_EQ(number(EPlayerMatchListCardType::squareStat), 3);
}

TEST_F(EnumTest, FormationPlacesTenSlots) {
  EXPECT_EQ(getPosition(Formation::s433, *EMenuPosition::position6()),
            OnFieldMenuItemPosition::secondRowCenter);
  EXPECT_EQ(getPosition(Formation::s442, *EMenuPosition::position1()),
            OnFieldMenuItemPosition::thirdRow1);
  for (const auto& unplaced :
       {EMenuPosition::goalkeeper(), EMenuPosition::position11(), EMenuPosition::notSelected()}) {
    EXPECT_EQ(getPosition(Formation::s433, *unplaced), OnFieldMenuItemPosition::emptyPosition);
  }
  EXPECT_TRUE(returnPosition(Formation::s4321, OnFieldMenuItemPosition::zeroRowCenter)
                  ->is(EMenuPosition::Code::position10));
  EXPECT_TRUE(returnPosition(Formation::s442, OnFieldMenuItemPosition::zeroRowCenter)
                  ->is(EMenuPosition::Code::notSelected));
  EXPECT_EQ(maxValues(Formation::s442), (std::pair<double, double>{400.0, 115.5}));
  EXPECT_EQ(minValues(Formation::s433), (std::pair<double, double>{210.0, 0.0}));
  EXPECT_EQ(minValues(Formation::s4321), (std::pair<double, double>{126.0, 0.0}));
}

TEST_F(EnumTest, NamedListsOfStatusesAndEventTypes) {
  EXPECT_EQ(integersOf(matchStatus(EMatchStatusListTypes::broadcastSafeTime)),
            (std::vector<std::int64_t>{2, 6, 0, 5}));
  EXPECT_FALSE(containsValue(matchStatus(EMatchStatusListTypes::broadcastSafeTime),
                             *EMatchStatus::periodOn()));

  const auto scores = eventsTypes(EMatchEventsListTypes::scores);
  EXPECT_EQ(integersOf(scores), (std::vector<std::int64_t>{3, 15, 8}));
  EXPECT_FALSE(containsValue(scores, *EMatchEventType::kickInPenaltyShootOut()));
  EXPECT_EQ(eventsTypes(EMatchEventsListTypes::main).size(), 6u);
  EXPECT_EQ(eventsTypes(EMatchEventsListTypes::players).size(), 8u);
  EXPECT_EQ(eventsTypes(EMatchEventsListTypes::chrono).size(), 15u);
  EXPECT_TRUE(
      containsValue(eventsTypes(EMatchEventsListTypes::review), *EMatchEventType::additional()));
}

TEST_F(EnumTest, MatchEventChoosesItsBannerTemplateFamily) {
  const std::pair<std::int64_t, std::optional<EMatchEventFilter>> cases[] = {
      {3, EMatchEventFilter::goal},
      {15, EMatchEventFilter::autogoal},
      {8, EMatchEventFilter::penalty},
      {2, EMatchEventFilter::replacement},
      {1, EMatchEventFilter::matchcard},
      {21, EMatchEventFilter::matchcard},
      {4, std::nullopt},
      {33, std::nullopt},
  };
  for (const auto& [eventType, family] : cases) {
    EXPECT_EQ(matchEventFilterFor(*EMatchEventType::fromValue(eventType)), family) << eventType;
  }
}

TEST_F(EnumTest, BannerTemplateFamiliesOfferTheirKinds) {
  EXPECT_EQ(integersOf(offeredBannerKinds(EFilterTypeOfBanner::group, false)),
            (std::vector<std::int64_t>{24, 7}));
  EXPECT_EQ(integersOf(offeredBannerKinds(EFilterTypeOfBanner::group, true)),
            (std::vector<std::int64_t>{24, 7, 5, 6, 2}));
  EXPECT_EQ(integersOf(offeredBannerKinds(EFilterTypeOfBanner::matchEvents, true,
                                          EMatchEventFilter::matchcard)),
            (std::vector<std::int64_t>{10}));
  EXPECT_TRUE(offeredBannerKinds(EFilterTypeOfBanner::matchEvents).empty());
  EXPECT_TRUE(offeredBannerKinds(EFilterTypeOfBanner::tournamentStageGroupParticipants).empty());
  for (const EFilterTypeOfBanner family : members<EFilterTypeOfBanner>()) {
    if (family == EFilterTypeOfBanner::matchEvents ||
        family == EFilterTypeOfBanner::tournamentStageGroupParticipants) {
      continue;
    }
    EXPECT_FALSE(offeredBannerKinds(family).empty()) << toString(family).toStdString();
  }
}

TEST_F(EnumTest, LiveScoreListsAndVisibilityTokens) {
  EXPECT_EQ(liveScoreEventTypeFor(*EBannerGroupBlockType::varView()),
            BannerLiveScoreEventType::varView);
  EXPECT_EQ(liveScoreEventTypeFor(*EBannerGroupBlockType::redCards()), std::nullopt);
  EXPECT_EQ(visibilityFromToken(QStringLiteral(" MatchFinished ")),
            EBannerElementVisibility::matchFinished);
  EXPECT_EQ(visibilityFromToken(QStringLiteral("RulesetNoFouls")),
            EBannerElementVisibility::rulesetNoFouls);
  for (const QString& other :
       {QStringLiteral("LogicOr"), QString(), QStringLiteral("matchFinished")}) {
    EXPECT_EQ(visibilityFromToken(other), std::nullopt) << other.toStdString();
  }
  // A token is the identifier with its first letter in upper case.
  for (const EBannerElementVisibility condition : members<EBannerElementVisibility>()) {
    const QString identifier = toString(condition).section(QLatin1Char('.'), 1);
    EXPECT_EQ(token(condition), identifier.left(1).toUpper() + identifier.mid(1));
  }
}

TEST_F(EnumTest, AccessCheckShowsTheWorseOfTwoStatuses) {
  const struct {
    int application;
    int documents;
    AccessType shown;
  } cases[] = {{0, 0, AccessType::granted},
               {0, 1, AccessType::warning},
               {1, 0, AccessType::warning},
               {2, 0, AccessType::denied},
               {1, 7, AccessType::denied}};
  for (const auto& c : cases) {
    EXPECT_EQ(accessTypeForStatuses(c.application, c.documents), c.shown)
        << c.application << c.documents;
  }
  EXPECT_EQ(title(AccessType::granted), QStringLiteral("Access granted"));
  EXPECT_EQ(title(AccessType::denied, Language::thai), QStringLiteral("การเข้าถึงถูกปฏิเสธ"));
  useContextLanguage(Language::russian);
  EXPECT_EQ(title(AccessType::warning), QStringLiteral("Предупреждение"));
  EXPECT_EQ(color(AccessType::granted), AccessColorRole::success);
  EXPECT_EQ(color(AccessType::warning), AccessColorRole::warning);
  EXPECT_EQ(textColor(AccessType::granted), AccessTextShade::c100);
  EXPECT_EQ(textColor(AccessType::denied), AccessTextShade::c100);
  EXPECT_EQ(textColor(AccessType::warning), AccessTextShade::c0);
}

TEST(ClientEnumTest, PlayerCardsFollowTheFirstKeyOfAGroup) {
  const std::pair<QStringList, EPlayerMatchListCardType> cases[] = {
      {{"totalAssists", "totalPlusMinus"}, EPlayerMatchListCardType::circleStat},
      {{"totalGames", "totalGoalsTeamScoredWithPlayerOnField"},
       EPlayerMatchListCardType::percentStat},
      {{"totalGoalPlusPass"}, EPlayerMatchListCardType::squareStat},
      {{"totalGames"}, EPlayerMatchListCardType::main},
      {{}, EPlayerMatchListCardType::main},
  };
  for (const auto& [keys, card] : cases) {
    EXPECT_EQ(playerMatchListCardType(keys), card) << keys.join(',').toStdString();
  }
  EXPECT_EQ(playerRatingCardType({"totalAssists", "totalGoalsTeamMissedWithPlayerOnField"}),
            EPlayerRatingCardType::big);
  EXPECT_EQ(playerRatingCardType({"totalAssists"}), EPlayerRatingCardType::main);
}

TEST_F(EnumTest, RefereeAssignmentKindsFilterByMatchStatus) {
  const struct {
    RefereeAssignmentKind kind;
    std::int64_t status;
    bool included;
  } cases[] = {{RefereeAssignmentKind::open, 5, false}, {RefereeAssignmentKind::open, 6, false},
               {RefereeAssignmentKind::open, 1, true},  {RefereeAssignmentKind::over, 5, true},
               {RefereeAssignmentKind::over, 6, false}, {RefereeAssignmentKind::all, 6, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(includesMatchStatus(c.kind, *EMatchStatus::fromValue(c.status)), c.included)
        << toString(c.kind).toStdString() << " " << c.status;
  }
}

TEST(ClientEnumTest, NotificationFiltersAndDashboardMeasures) {
  using notification_page::ENotificationType;
  EXPECT_TRUE(matchesObjectType(ENotificationType::other, QStringLiteral("MatchItem")));
  EXPECT_FALSE(matchesObjectType(ENotificationType::other, QStringLiteral("Objective")));
  EXPECT_FALSE(matchesObjectType(ENotificationType::other, QStringLiteral("AccessRequest")));
  EXPECT_TRUE(matchesObjectType(ENotificationType::requests, QStringLiteral("AccessRequest")));
  EXPECT_TRUE(matchesReadMark(EReadStatusFilter::unread, false));
  EXPECT_FALSE(matchesReadMark(EReadStatusFilter::unread, true));
  EXPECT_TRUE(matchesReadMark(EReadStatusFilter::all, true));

  const PlayerRankTotals totals{
      .goalsFromGame = 4, .goalsFromPenalty = 2, .assists = 3, .gamesWon = 5, .games = 9};
  EXPECT_EQ(rankMeasure(DashboardRankMetric::goals, totals), 6);
  EXPECT_EQ(rankMeasure(DashboardRankMetric::goalPlusPass, totals), 9);
  EXPECT_EQ(rankMeasure(DashboardRankMetric::wins, totals), 5);
  EXPECT_TRUE(isLinked(DashboardLinkStatus::parent));
  EXPECT_FALSE(isLinked(DashboardLinkStatus::pending));
}

class TestPageSettingsRow final : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>(QStringLiteral("id")), true);
    for (const EPageElementColor color : members<EPageElementColor>()) {
      addField(std::make_shared<zym::ZymDataStringField>(rowField(color)));
    }
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("TestPageSettingsRow"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<TestPageSettingsRow>();
  }
};

TEST_F(EnumTest, PageElementColourOfBlanksIsNotSet) {
  client().registerDataItem(std::make_shared<TestPageSettingsRow>());
  TestPageSettingsRow row;
  row.setFieldValue(QStringLiteral("borderColorSelected"), QStringLiteral("FF102030"));
  row.setFieldValue(QStringLiteral("backgroundColor"), QStringLiteral("   "));
  EXPECT_EQ(pageElementColor(row, EPageElementColor::borderSelected), QStringLiteral("FF102030"));
  EXPECT_EQ(pageElementColor(row, EPageElementColor::background), std::nullopt);
  EXPECT_EQ(pageElementColor(row, EPageElementColor::foreground), std::nullopt);
}

}  // namespace
