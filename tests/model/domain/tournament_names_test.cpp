// Tournament display names, age groups and limits, stage rules, settings checks and theme
// colours.
#include "model/enums/client_enums.h"
#include "model/game_format_item.h"
#include "model/model_services.h"
#include "model/page_settings_item.h"
#include "model/page_settings_item_table.h"
#include "model/rule_set_item.h"
#include "model/season_item.h"
#include "model/tournament.h"
#include "model/tournament_age_group.h"
#include "model/tournament_display_name.h"
#include "model/tournament_function.h"
#include "model/tournament_settings_validation.h"
#include "model/tournament_stage.h"
#include "tests/model/domain/rules_records.h"

namespace {

using datetime::DateTime;
using rulestest::cached;

class TournamentBehaviour : public modeltest::RegisteredModel {};

TEST(TournamentDisplayName, TheSeasonIsAppendedUnlessTheNameCarriesIt) {
  struct Case {
    const char* name;
    const char* season;
    const char* expected;
  } cases[] = {
      {"Кубок города 2023-24", "2023/2024", "Кубок города 2023-24"},
      {"Cup 2023 – 2024", "2023-24", "Cup 2023 – 2024"},
      {"Cup 2099-00", "2099/2100", "Cup 2099-00"},
      {"Кубок 2012 г.р.", "2012", "Кубок 2012 г.р. 2012"},
      {"Кубок (2012 год рождения)", "2012", "Кубок (2012 год рождения) 2012"},
      {"Cup 2012", "2012", "Cup 2012"},
      {"Summer2024", "2024", "Summer2024 2024"},
      {"Cup 20245", "2024", "Cup 20245 2024"},
      {"  Spring League ", "", "Spring League"},
      {"", "  2024  ", "2024"},
      {"Лига ВЕСНА 2024", "весна 2024", "Лига ВЕСНА 2024"},
      {"League", "2024", "League 2024"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        model::formatTournamentDisplayName(QString::fromUtf8(c.name), QString::fromUtf8(c.season)),
        QString::fromUtf8(c.expected))
        << c.name << " | " << c.season;
  }
}

TEST_F(TournamentBehaviour, DisplayNamesUseTheCachedSeason) {
  auto season = cached<model::SeasonItem>("season");
  season->setName("2024");
  model::Tournament t;
  t.setName("Spring Cup");
  t.setShortName("SC");
  EXPECT_EQ(t.displayName(), "Spring Cup");
  t.setSeasonId("season");
  EXPECT_EQ(t.displayName(), "Spring Cup 2024");
  EXPECT_EQ(t.toString(), "Spring Cup 2024");
  EXPECT_EQ(t.displayAutoName(), "SC 2024");
  t.setShortName("");
  EXPECT_EQ(t.autoName(), "Spring Cup");
  t.setSeasonId("season-not-cached");
  EXPECT_EQ(t.displayName(), "Spring Cup");
  const zym::ZymDataItem& base = t;
  EXPECT_EQ(base.searchFieldList(), (QStringList{"name", "shortName"}));
  EXPECT_EQ(static_cast<const zym::ZymDataItem&>(model::TournamentStage()).searchFieldList(),
            (QStringList{"stadiumId", "name"}));
}

TEST_F(TournamentBehaviour, AgeGroupsFollowTheLimitAndTheReferenceYear) {
  const DateTime unset = DateTime::utc(1754);
  const int thisYear = DateTime::now().year();
  struct Case {
    const char* name;
    int maxAge;
    DateTime started, ended;
    int refYear;
    std::optional<int> birth, badge;
    QString label;
  } cases[] = {
      {"age 12", 12, unset, DateTime::local(2025, 6, 1), 2025, 2013, 2013, "U12"},
      {"birth year 2013", 2013, unset, DateTime::local(2025, 6, 1), 2025, 2013, 2013, "U12"},
      {"adults", 1990, unset, DateTime::local(2025, 6, 1), 2025, 1990, std::nullopt, "-"},
      {"no limit", 0, DateTime::local(2024, 3, 1), unset, 2024, std::nullopt, std::nullopt, "-"},
      {"U23 is the oldest youth group", 2002, unset, DateTime::local(2025, 1, 1), 2025, 2002, 2002,
       "U23"},
      {"no dates: this year", 10, unset, unset, thisYear, thisYear - 10, thisYear - 10, "U10"},
  };
  for (const auto& c : cases) {
    model::Tournament t;
    t.setMaxAge(c.maxAge);
    t.setDateStarted(c.started);
    t.setDateEnded(c.ended);
    EXPECT_EQ(model::tournamentRefYear(t), c.refYear) << c.name;
    EXPECT_EQ(model::tournamentMinBirthYear(t), c.birth) << c.name;
    EXPECT_EQ(model::tournamentBadgeBirthYear(t), c.badge) << c.name;
    EXPECT_EQ(model::tournamentAgeGroupLabel(t, "-"), c.label) << c.name;
  }
}

TEST_F(TournamentBehaviour, PhotosGoStaleAfterAYearInAnAgeGroup) {
  model::Tournament youth;
  youth.setMaxAge(12);
  model::Tournament open;
  const DateTime now = DateTime::local(2025, 6, 1, 12);
  EXPECT_FALSE(model::isPlayerPhotoStale(now.addDays(-365), youth, now));
  EXPECT_TRUE(model::isPlayerPhotoStale(now.addDays(-365).addSeconds(-1), youth, now));
  EXPECT_FALSE(model::isPlayerPhotoStale(now.addDays(-700), open, now));
  EXPECT_TRUE(model::isPlayerPhotoStale(DateTime::utc(1754), open, now));
}

TEST(TournamentAgeLimit, AClonedChildDropsAFixedLimitThatHoldsAnAge) {
  EXPECT_EQ(model::ageLimitForClonedChild(true, 10), (model::TournamentAgeLimit{false, 0}));
  EXPECT_EQ(model::ageLimitForClonedChild(true, 2012), (model::TournamentAgeLimit{true, 2012}));
  EXPECT_EQ(model::ageLimitForClonedChild(false, 10), (model::TournamentAgeLimit{false, 10}));
  EXPECT_EQ(model::TournamentAgeLimit({true, 2012}).toString(),
            "TournamentAgeLimit(fixedMaxAge: true, maxAge: 2012)");
}

TEST(TournamentSettings, ProblemsAreReportedFieldByField) {
  using F = model::TournamentSettingsField;
  using P = model::TournamentSettingsProblem;
  const DateTime unset = DateTime::utc(1754);
  const DateTime may1 = DateTime::local(2025, 5, 1);
  struct Case {
    const char* name;
    bool ageUsable;
    DateTime ended, started;
    bool main;
    int maxPlayers;
    bool limit;
    model::TournamentSettingsProblems expected;
  } cases[] = {
      {"no dates",
       true,
       unset,
       unset,
       false,
       0,
       false,
       {{F::dateStarted, P::dateMissing}, {F::dateEnded, P::dateMissing}}},
      {"same day", true, DateTime::local(2025, 5, 1, 18), may1, false, 0, false, {}},
      {"end before start",
       true,
       DateTime::local(2025, 4, 30),
       may1,
       false,
       0,
       false,
       {{F::dateEnded, P::endBeforeStart}}},
      {"year 9000 is no date",
       true,
       DateTime::utc(9000),
       may1,
       false,
       0,
       false,
       {{F::dateEnded, P::dateMissing}}},
      {"players limit of zero",
       true,
       may1,
       may1,
       false,
       0,
       true,
       {{F::maxTeamPlayersCount, P::playersLimitZero}}},
      {"age limit in a child",
       false,
       may1,
       may1,
       false,
       20,
       true,
       {{F::maxAge, P::ageLimitUnusable}}},
      {"age limit in a main event", false, may1, may1, true, 20, true, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::tournamentSettingsProblems(c.ageUsable, c.ended, c.started, c.main,
                                                c.maxPlayers, c.limit),
              c.expected)
        << c.name;
  }
}

TEST_F(TournamentBehaviour, CrossPoolStagesAreRecognisedInAnySpelling) {
  struct Case {
    const char* name;
    bool crossPool;
  } cases[] = {
      {"Cross-pool", true}, {"CROSS POOL final", true}, {"Сross-pool", true},
      {"Кросс-пул", false}, {"Group A", false},
  };
  for (const auto& c : cases) {
    model::TournamentStage stage;
    stage.setName(QString::fromUtf8(c.name));
    EXPECT_EQ(stage.isCrossPool(), c.crossPool) << c.name;
  }
}

TEST_F(TournamentBehaviour, StagePointsDifferOnlyWithRulesOfItsOwn) {
  auto tourRules = cached<model::RuleSetItem>("r-tour");
  tourRules->setPointsForWinningMainTime(3);
  auto stageRules = cached<model::RuleSetItem>("r-stage");
  stageRules->setPointsForWinningMainTime(2);
  auto tour = cached<model::Tournament>("t-1");
  tour->setRuleSetId("r-tour");
  model::TournamentStage stage;
  stage.setTournamentId("t-1");
  EXPECT_FALSE(stage.pointsDifferFromTournament());
  stage.setRuleSetId("r-tour");
  EXPECT_FALSE(stage.pointsDifferFromTournament());
  stage.setRuleSetId("r-stage");
  EXPECT_TRUE(stage.pointsDifferFromTournament());
  stageRules->setPointsForWinningMainTime(3);
  EXPECT_FALSE(stage.pointsDifferFromTournament());

  auto format = cached<model::GameFormatItem>("f-7");
  format->setPlayersPerTeam(7);
  stage.setGameFormatId("f-7");
  EXPECT_EQ(stage.matchFormat(), 7);
}

TEST_F(TournamentBehaviour, AChildFollowsItsLoadedMainEvent) {
  auto mainSettings = cached<model::PageSettingsItem>("ps-main");
  auto main = cached<model::Tournament>("t-main");
  main->setPageSettingsId("ps-main");
  main->setHideRostersDuringRegistration(true);
  model::Tournament child;
  child.setHideRostersDuringRegistration(false);
  EXPECT_TRUE(child.effectivePageSettings()->isEmpty());
  EXPECT_FALSE(child.hideRostersDuringRegistrationEffective());
  child.setMainTournamentId("t-main");
  EXPECT_EQ(child.effectivePageSettings(), mainSettings);
  EXPECT_TRUE(child.hideRostersDuringRegistrationEffective());
  cached<model::PageSettingsItem>("ps-own");
  child.setPageSettingsId("ps-own");
  EXPECT_EQ(child.effectivePageSettings()->id(), "ps-own");
  child.applyServerNewDefaults();
  EXPECT_TRUE(child.enableAutoTeamMovementRules());
}

TEST_F(TournamentBehaviour, ThemeColoursReadTheRegisteredPageSettingsOrNone) {
  using model::EPageElementColor;
  constexpr int kElement = 3;
  // No page-settings controller registered: no colour, no failure.
  EXPECT_EQ(model::TournamentFunction::themeColor(EPageElementColor::background, kElement),
            std::nullopt);
  EXPECT_EQ(model::TournamentFunction::themeColorIfSet(EPageElementColor::background, kElement),
            std::nullopt);

  auto settings = cached<model::PageSettingsItem>("ps");
  auto row = std::make_shared<model::PageSettingsItemTable>();
  row->setFieldValue("pageElement", kElement);
  row->setBackgroundColor("Color(0xff112233)");
  row->setForegroundColor("ff445566");
  row->setBorderColor("");
  settings->table().addRow(row);
  model::ModelServices services;
  services.currentPageSettings = [settings] { return settings; };
  const model::ModelServices::Scope registered(std::move(services));

  struct Case {
    EPageElementColor color;
    int element;
    std::optional<model::Argb> any, ifSet;
  } cases[] = {
      {EPageElementColor::background, kElement, 0xff112233U, 0xff112233U},
      {EPageElementColor::foreground, kElement, 0xff445566U, 0xff445566U},
      {EPageElementColor::border, kElement, 0xffffffffU, std::nullopt},
      {EPageElementColor::background, 4, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::TournamentFunction::themeColor(c.color, c.element), c.any);
    EXPECT_EQ(model::TournamentFunction::themeColorIfSet(c.color, c.element), c.ifSet);
  }
  EXPECT_EQ(model::TournamentFunction::themeColor(EPageElementColor::background, kElement,
                                                  std::make_shared<model::PageSettingsItem>()),
            std::nullopt);
  EXPECT_EQ(model::colorFromText("not a colour"), 0U);
}

}  // namespace
