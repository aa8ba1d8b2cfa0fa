#include "controller_fixture.h"

#include "controls/zym_status_view.h"
#include "data_framework/controllers/zym_controller_services.h"
#include "platform/routing/message_dialog.h"
#include "platform/routing/snack_bar.h"
#include "platform/routing/snack_bar_service.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace controllertest {
namespace {

using zym::ZymControllerStatus;

TEST_F(ControllerTest, TheStatusViewShowsWhatTheStatusCallsFor) {
  struct Case {
    ZymControllerStatus status;
    zym::ZymStatusViewOptions options;
    QString expected;  // the label's text, or the kind of widget
  };
  const auto label = [](const QString& text) { return new QLabel(text); };
  const Case cases[] = {
      {ZymControllerStatus::success(), {}, "content"},
      {ZymControllerStatus::loading(), {}, "busy indicator"},
      {ZymControllerStatus::loading(), {.needProgressBar = false}, "content"},
      {ZymControllerStatus::loading(), {.onLoading = [label] { return label("wait"); }}, "wait"},
      {ZymControllerStatus::error("offline"), {}, "A error occurred: offline"},
      {ZymControllerStatus::error("offline"),
       {.onError = [label](const QString& message) { return label("! " + message); }},
       "! offline"},
      {ZymControllerStatus::empty(), {}, "nothing"},
  };
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    std::unique_ptr<QWidget> view(zym::obx(
        *teams, [] { return new QLabel("content"); }, c.options));
    teams->setStatus(c.status);
    teams->sendNotify();
    QWidget* content = static_cast<zym::ZymStatusView*>(view.get())->content();
    QString shown;
    if (auto* text = qobject_cast<QLabel*>(content)) {
      shown = text->text();
    } else if (content->findChild<QProgressBar*>()) {
      shown = "busy indicator";
    } else if (content->size() == QSize(0, 0)) {
      shown = "nothing";
    }
    EXPECT_EQ(shown, c.expected);
  }
}

TEST_F(ControllerTest, AKeyedNotificationRebuildsOnlyItsViewsAndLeavesTheStatusAlone) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  const zym::ZymUpdateKey& scores = teams->getUpdateKey("scores");
  EXPECT_EQ(&scores, &teams->getUpdateKey("scores"));
  QObject scoreView;
  QObject tableView;
  int scoreBuilds = 0;
  int tableBuilds = 0;
  teams->addKeyedView(&scoreView, scores, [&scoreBuilds] { ++scoreBuilds; });
  teams->addKeyedView(&tableView, teams->getUpdateKey("table"), [&tableBuilds] { ++tableBuilds; });

  teams->setStatus(ZymControllerStatus::error("offline"));
  teams->sendNotify({scores});
  EXPECT_EQ(scoreBuilds, 1);
  EXPECT_EQ(tableBuilds, 0);
  EXPECT_EQ(teams->publishedStatus().value(), ZymControllerStatus::loading());

  teams->sendNotify();
  EXPECT_EQ(scoreBuilds, 2);
  EXPECT_EQ(tableBuilds, 1);
  EXPECT_EQ(teams->publishedStatus().value(), ZymControllerStatus::error("offline"));

  {
    QObject secondScoreView;
    teams->addKeyedView(&secondScoreView, scores, [] {});
    EXPECT_EQ(teams->updateKeyUseCount(scores), 2);
  }
  EXPECT_EQ(teams->updateKeyUseCount(scores), 1);
}

TEST_F(ControllerTest, InstalledServicesShowErrorsAsSnackBarsAndAskWithADialog) {
  openTeamsPage();
  navigator_->resize(400, 300);
  routing::SnackBarService snackBars;
  zym::installControllerServices(snackBars);

  zym::ZymControllerHooks::current().showException(
      zym::ZymApiException(zym::ZymApiError{.code = 500, .message = QStringLiteral("  Boom ")}));
  ASSERT_NE(snackBars.current(), nullptr);
  EXPECT_EQ(snackBars.current()->title(), "ERROR 500");
  EXPECT_EQ(snackBars.current()->text(), "Boom");

  auto answer = zym::ZymControllerHooks::current().saveOrCancelDialog(navigator_);
  routing::MessageDialog* dialog = nullptr;
  ASSERT_TRUE(testsupport::waitUntil([&] {
    dialog = navigator_->window()->findChild<routing::MessageDialog*>();
    return dialog != nullptr;
  }));
  ASSERT_EQ(dialog->buttons().size(), 3);
  EXPECT_EQ(dialog->buttons()[2]->text(), "Exit Without Saving");
  dialog->buttons()[2]->click();
  EXPECT_EQ(testsupport::runTask(std::move(answer)), std::optional<bool>(false));
}

}  // namespace
}  // namespace controllertest
