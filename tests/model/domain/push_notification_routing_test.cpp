#include "tests/model/generated/registered_model.h"

#include "model/match_event.h"
#include "model/match_item.h"
#include "model/push_notification_routing.h"
#include "model/user_settings.h"

namespace {

using json = nlohmann::ordered_json;
using model::PushRouteSubject;
using model::PushRouteTarget;
using model::PushTapFallback;

class PushRouting : public modeltest::RegisteredModel {};

TEST_F(PushRouting, ObjectReferenceSplitsAtTheFirstInnerPoint) {
  const struct {
    json value;
    std::optional<model::PushObjectRef> ref;
  } cases[] = {
      {"123.MatchItem", model::PushObjectRef{"123", "MatchItem"}},
      {" 123.Banner.Page ", model::PushObjectRef{"123", "Banner.Page"}},
      {"123.", std::nullopt},
      {".MatchItem", std::nullopt},
      {"123", std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::parsePushObjectRef(c.value), c.ref) << c.value.dump();
  }
  EXPECT_EQ(model::PushObjectRef({"1", "News"}).toString(), QStringLiteral("1.News"));
}

TEST_F(PushRouting, RouteTableByType) {
  const QStringList pageRefs = {"pageSettingsId.table", "pageSettingsId",
                                "pageSettingsId.table.imageId"};
  const struct {
    const char* type;
    model::PushRoute route;
  } cases[] = {
      {"News", {PushRouteTarget::news, PushRouteSubject::self, false, {}, {}}},
      {"AccessRequest",
       {PushRouteTarget::accessRequestDialog, PushRouteSubject::self, false, {}, {}}},
      {"PlayerItem", {PushRouteTarget::playerProfile, PushRouteSubject::self, false, {}, {}}},
      {"GalleryItem", {PushRouteTarget::match, PushRouteSubject::galleryOwnerMatch, false, {}, {}}},
      {"Tournament", {PushRouteTarget::tournament, PushRouteSubject::self, true, pageRefs, {}}},
      {"TournamentStage",
       {PushRouteTarget::tournament, PushRouteSubject::stageTournament, true, pageRefs, {}}},
      {"TournamentInvitation",
       {PushRouteTarget::tournament, PushRouteSubject::invitationTournament, true, pageRefs, {}}},
      {"ReminderSettings",
       {PushRouteTarget::testing, PushRouteSubject::reminderTestingType, false, {}, {}}},
      {"MatchEvent", {PushRouteTarget::match, PushRouteSubject::eventMatch, true, {}, {}}},
      {"MergingDoc",
       {PushRouteTarget::relatedObject,
        PushRouteSubject::mergingMainObject,
        false,
        {},
        QStringList{"mainObjectId"}}},
      {"UserSettings", {PushRouteTarget::none, PushRouteSubject::self, false, {}, {}}},
  };
  for (const auto& c : cases) {
    const auto type = model::registeredPushTypeByName(QString::fromUtf8(c.type));
    ASSERT_TRUE(type) << c.type;
    const auto route = model::resolvePushRoute(*type);
    EXPECT_EQ(route, c.route) << c.type << " " << route.toString().toStdString();
    EXPECT_EQ(route.hash(), c.route.hash()) << c.type;
  }
  EXPECT_FALSE(model::registeredPushTypeByName(QStringLiteral("NoSuchType")));
  // Lists of other lengths differ even when one holds the other's elements.
  model::PushRoute longer = model::resolvePushRoute(*model::registeredPushTypeByName("Tournament"));
  longer.referenceList->append("pageSettingsId");
  EXPECT_FALSE(longer == model::resolvePushRoute(*model::registeredPushTypeByName("Tournament")));
}

TEST_F(PushRouting, TapPlansAndTheirFallbacks) {
  const struct {
    json data;
    std::optional<PushTapFallback> fallback;
  } cases[] = {
      {json{{"Id", "5.MatchItem"}}, std::nullopt},
      {json{{"id", "5.MatchItem"}}, PushTapFallback::noObjectRef},
      {json{{"Id", "5."}}, PushTapFallback::noObjectRef},
      {json{{"Id", "5.Spaceship"}}, PushTapFallback::unknownType},
      {json{{"Id", "5.UserSettings"}}, PushTapFallback::noScreen},
      {json::array(), PushTapFallback::noObjectRef},
  };
  for (const auto& c : cases) {
    const auto plan = model::planPushTap(c.data);
    EXPECT_EQ(plan.fallback, c.fallback) << c.data.dump();
    if (c.fallback) {
      EXPECT_FALSE(plan.route.isNotEmpty());
      continue;
    }
    EXPECT_EQ(plan.objectRef->id, QStringLiteral("5"));
    EXPECT_EQ(plan.objectType.name(), QStringLiteral("MatchItem"));
    EXPECT_EQ(plan.route.target, PushRouteTarget::match);
  }
}

TEST_F(PushRouting, LoadedObjectChecks) {
  model::MatchItem emptyMatch;
  EXPECT_EQ(model::checkLoadedPushObject(emptyMatch), PushTapFallback::objectUnavailable);
  emptyMatch.setId(QString(zym::kZymEmptyGuid));
  EXPECT_EQ(model::checkLoadedPushObject(emptyMatch), PushTapFallback::objectUnavailable);
  model::MatchEvent event;
  event.setId("e1");
  EXPECT_EQ(model::checkLoadedPushObject(event), std::nullopt);
  model::UserSettings settings;
  settings.setId("s1");
  EXPECT_EQ(model::checkLoadedPushObject(settings), PushTapFallback::noScreen);
}

TEST_F(PushRouting, ContentPrefersGivenTextsThenDataKeys) {
  const struct {
    QString title, body;
    json data;
    model::PushNotificationContent content;
  } cases[] = {
      {"  ", "", json{{"Title", "Goal!"}, {"body", " 1:0 "}}, {"Goal!", "1:0"}},
      {" Given ", "b", json{{"Title", "Goal!"}}, {"Given", "b"}},
      {"",
       "",
       json{{"Title", " "}, {"title", "lower"}, {"Body", "upper"}, {"body", "x"}},
       {"lower", "upper"}},
      {"", "", json::object(), {"", ""}},
  };
  for (const auto& c : cases) {
    const auto content = model::resolvePushContent(c.body, c.data, c.title);
    EXPECT_EQ(content, c.content) << content.toString().toStdString();
    EXPECT_EQ(content.isNotEmpty(), !c.content.title.isEmpty() || !c.content.body.isEmpty());
  }
}

}  // namespace
