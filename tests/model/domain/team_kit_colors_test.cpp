// Kit colours: unset colours, labels, the custom colour row, default names, error texts and
// reports, and who may edit a kit during a match.
#include "model/team_kit_colors.h"
#include "data_framework/transport/zym_api_exception.h"
#include "model/match_item.h"
#include "model/model_services.h"
#include "model/player_uniform_color.h"
#include "tests/model/domain/rules_records.h"

namespace {

using model::KitColorRow;

constexpr model::KitColor kWhite = 0xFFFFFFFFU;
constexpr model::KitColor kBlack = 0xFF000000U;

std::exception_ptr apiError(int code, const QString& message = {},
                            std::optional<zym::ZymHttpFailureKind> kind = std::nullopt) {
  return std::make_exception_ptr(
      zym::ZymApiException(zym::ZymApiError{.errorType = kind, .code = code, .message = message}));
}

TEST(TeamKitColors, UnsetColoursAndLabels) {
  EXPECT_TRUE(model::uniformColorIsUnset(0));
  EXPECT_TRUE(model::uniformColorIsUnset(0x00FF0000U));
  EXPECT_FALSE(model::uniformColorIsUnset(0x01000000U));
  EXPECT_EQ(model::uniformColorLabel(0xFFE53935U), "e53935");
  EXPECT_EQ(model::uniformColorLabel(0xFF00000AU), "00000a");
}

class KitRecords : public modeltest::RegisteredModel {};

TEST_F(KitRecords, PartColoursAreNoneOnlyForZero) {
  model::PlayerUniformColor kit;
  kit.setJerseyColor(0x00FF0000);
  kit.setShortsColor(0);
  kit.setSocksColor(0xFF112233);
  EXPECT_EQ(kit.jerseyColorValue(), 0x00FF0000U);
  EXPECT_EQ(kit.shortsColorValue(), std::nullopt);
  EXPECT_EQ(kit.socksColorValue(), 0xFF112233U);
}

TEST(TeamKitColors, TheCustomRowKeepsFiveNewestAndTheKitsOwnColoursLast) {
  const model::KitColor c1 = 0xFF000001, c2 = 0xFF000002, c3 = 0xFF000003, c4 = 0xFF000004,
                        c5 = 0xFF000005, c6 = 0xFF000006;
  struct Case {
    const char* name;
    KitColorRow candidates, current;
    bool newestFirst;
    KitColorRow expected;
  } cases[] = {
      {"oldest first is reversed", {c1, c2, kWhite, 0, c2}, {}, false, {c2, c1}},
      {"newest first as given", {c1, c2}, {}, true, {c1, c2}},
      {"current colours appended", {c1}, {c3, kBlack}, true, {c1, c3}},
      {"cut drops the last not current",
       {c1, c2, c3, c4, c5, c6},
       {c6},
       true,
       {c1, c2, c3, c4, c6}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::customColorRow(c.candidates, c.current, c.newestFirst), c.expected) << c.name;
  }

  KitColorRow row{c1, c2, c3, c4, c5};
  model::rememberCustomColor(row, c6, {c5});
  EXPECT_EQ(row, (KitColorRow{c6, c1, c2, c3, c5}));
  KitColorRow allCurrent{c1, c2, c3, c4, c5};
  model::rememberCustomColor(allCurrent, c6, {c1, c2, c3, c4, c5});
  EXPECT_EQ(allCurrent, (KitColorRow{c6, c1, c2, c3, c4}));
  model::rememberCustomColor(allCurrent, kWhite, {});
  model::rememberCustomColor(allCurrent, c1, {});
  EXPECT_EQ(allCurrent.front(), c6);
}

TEST(TeamKitColors, DefaultNames) {
  EXPECT_EQ(model::teamUniformDefaultName(0), "Home kit");
  EXPECT_EQ(model::teamUniformDefaultName(1), "Away kit");
  EXPECT_EQ(model::teamUniformDefaultName(2), "Kit 3");
}

TEST(TeamKitColors, ErrorTextsAndReports) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    QString text;
    bool reported;
  } cases[] = {
      {"409 refusal", apiError(409, "Save -> kit\n\nThe kit is in use."), "The kit is in use.",
       false},
      {"500", apiError(500), "Could not confirm that the kit color was saved. Refresh the screen.",
       true},
      {"403", apiError(403), "Access denied: Kit colors", false},
      {"401", apiError(401),
       "Could not save the kit color. Check your connection and access rights.", false},
      {"connection", apiError(0, {}, zym::ZymHttpFailureKind::connectionError),
       "Could not save the kit color. Check your connection and access rights.", false},
      {"live match", std::make_exception_ptr(model::UniformLiveMatchError("live")),
       "The server does not yet support changing kits during a live match. Try again later.",
       false},
      {"unconfirmed", std::make_exception_ptr(model::InvalidMatchUniformConfirmation("x")),
       "Could not confirm that the kit color was saved. Refresh the screen.", true},
      {"anything else", std::make_exception_ptr(std::runtime_error("boom")),
       QString::fromUtf8("Cannot delete: Kit colors → Matches"), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::kitErrorText(c.error), c.text) << c.name;
    EXPECT_EQ(model::shouldReportKitFailure(c.error), c.reported) << c.name;
  }
  int reports = 0;
  model::ModelServices services;
  services.reportFailure = [&](const std::exception_ptr&, const QString&) { ++reports; };
  const model::ModelServices::Scope scope(std::move(services));
  model::reportKitFailure(apiError(500), "trace");
  model::reportKitFailure(apiError(409), "trace");
  EXPECT_EQ(reports, 1);
}

TEST_F(KitRecords, CoachesMayEditKitsOnlyOutsidePlay) {
  model::MatchItem match;
  EXPECT_EQ(model::matchStatusNumber(match), std::nullopt);
  match.setFieldValue("status", 2);
  EXPECT_EQ(model::matchStatusNumber(match), 2);
  match.setFieldValue("status", QStringLiteral("4"));
  EXPECT_EQ(model::matchStatusNumber(match), 4);
  match.setFieldValue("status", QStringLiteral("later"));
  EXPECT_EQ(model::matchStatusNumber(match), std::nullopt);

  struct Case {
    bool first, second;
    std::optional<int> status;
    bool allowed;
  } cases[] = {
      {false, true, 2, false},
      {false, true, 0, true},
      {true, false, 3, true},
      {false, true, 5, true},
      {false, true, std::nullopt, true},
      {false, false, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::mayEditRosterOrKit(c.first, c.second, c.status), c.allowed)
        << c.status.value_or(-1);
  }
}

}  // namespace
