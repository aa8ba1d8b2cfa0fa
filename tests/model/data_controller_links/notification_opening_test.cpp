// Opening the object a notification names by its object reference, against the local
// back-end: the screen of each kind, and the notification list when it cannot be opened.
#include "model/data_controller/notification_opening.h"
#include "backend/local_backend.h"
#include "model/data_controller/link_objects.h"
#include "model/data_controller/push_service.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/merging_doc.h"
#include "model/objective.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "recording_pages.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace linkstest {
namespace {

QString id(int n) {
  return QStringLiteral("c0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

class NotificationOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<model::TeamItem, model::MatchItem, model::MatchEvent,
                               model::MergingDoc, model::Objective, model::Tournament,
                               model::TournamentStage>(provider_, server_);
    server_.putRecord("TeamItem", {{"id", id(1).toStdString()}});
    server_.putRecord("MatchEvent", {{"id", id(2).toStdString()},
                                     {"matchId", "00000000-0000-0000-0000-000000000000"}});
    server_.putRecord("MatchEvent",
                      {{"id", id(3).toStdString()}, {"matchId", id(4).toStdString()}});
    server_.putRecord("MatchItem", {{"id", id(4).toStdString()}});
    server_.putRecord("MergingDoc", {{"id", id(5).toStdString()}});
    server_.putRecord("Objective", {{"id", id(6).toStdString()}});
    server_.putRecord("Tournament", {{"id", id(7).toStdString()}});
    server_.putRecord("TournamentStage",
                      {{"id", id(8).toStdString()}, {"tournamentId", id(7).toStdString()}});
  }
  void TearDown() override { server_.stop(); }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
  RecordingPages pages_;
  model::NotificationOpening opening_{
      pages_, [](const QString& type, const QString& objectId, const QStringList& refs) {
        return model::loadLinkObject(type, objectId, refs);
      }};
};

TEST_F(NotificationOpeningTest, OpensObjectsByReference) {
  const QString unavailable = QStringLiteral("snackbar The specified object is unavailable");
  const QString noScreen =
      QStringLiteral("snackbar There is no separate screen for this notification");
  const QString list = QStringLiteral("notificationList");
  const struct {
    QString reference;
    QStringList events;
  } cases[] = {
      {QStringLiteral("no-point"), {list}},
      {id(1) + QStringLiteral(".UnknownThing"), {noScreen, list}},
      {id(1) + QStringLiteral(".TeamItem"), {QStringLiteral("open /team TeamItem ") + id(1)}},
      {id(9) + QStringLiteral(".TeamItem"), {unavailable, list}},
      {QStringLiteral("abc.TeamItem"), {unavailable, list}},
      {id(2) + QStringLiteral(".MatchEvent"), {unavailable, list}},
      {id(3) + QStringLiteral(".MatchEvent"), {QStringLiteral("open /match MatchItem ") + id(4)}},
      {id(5) + QStringLiteral(".MergingDoc"), {unavailable, list}},
      {id(6) + QStringLiteral(".Objective"),
       {QStringLiteral("open /goal_progress Objective ") + id(6)}},
      {QString(300, QLatin1Char('a')) + QStringLiteral(".TeamItem"), {list}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference.left(60).toStdString());
    pages_.events.clear();
    testsupport::runTask(opening_.openObjectRef(c.reference));
    EXPECT_EQ(pages_.events, c.events);
  }
}

TEST_F(NotificationOpeningTest, AStageOpensItsTournamentWithThePageSettings) {
  testsupport::runTask(opening_.openObjectRef(id(8) + QStringLiteral(".TournamentStage")));
  ASSERT_EQ(pages_.events.size(), 1);
  EXPECT_TRUE(pages_.events.front().startsWith(QStringLiteral("open /tournament Tournament ") +
                                               id(7) + QStringLiteral(" refs=pageSettingsId")))
      << pages_.events.front().toStdString();
  EXPECT_GE(pages_.progressShown, 1);
}

TEST_F(NotificationOpeningTest, AnObjectThatCannotBeReadEndsInTheList) {
  server_.stop();
  testsupport::runTask(opening_.openObjectRef(id(1) + QStringLiteral(".TeamItem")));
  EXPECT_EQ(pages_.events,
            (QStringList{QStringLiteral("snackbar The specified object is unavailable"),
                         QStringLiteral("notificationList")}));
}

TEST_F(NotificationOpeningTest, FromTheListOnlyOpenableObjectsAreTaken) {
  auto team = std::make_shared<model::TeamItem>();
  EXPECT_FALSE(testsupport::runTask(opening_.openNotificationObjFromList(team)));
  team->setId(id(1));
  team->setName(QStringLiteral("Reds"));
  EXPECT_TRUE(testsupport::runTask(opening_.openNotificationObjFromList(team)));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("open /team TeamItem ") + id(1)});
}

TEST(PushService, WithoutACoreTheApplicationRunsWithoutIt) {
  EXPECT_FALSE(testsupport::runTask(model::ZymPushNotificationService::instance().initialize()));
}

}  // namespace
}  // namespace linkstest
