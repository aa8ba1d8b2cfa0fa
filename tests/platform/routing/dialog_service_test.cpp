#include "platform/routing/dialog_service.h"
#include "platform/routing/message_dialog.h"
#include "tests/platform/reactive/deferred_deletes.h"
#include "tests/support/event_loop.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace routing {
namespace {

class DialogServiceTest : public ::testing::Test {
 protected:
  DialogServiceTest() { host_->show(); }

  [[nodiscard]] MessageDialog* openDialog() const { return host_->findChild<MessageDialog*>(); }

  std::unique_ptr<QWidget> host_ = std::make_unique<QWidget>();
  DialogService dialogs_{[this] { return host_.get(); }};
};

TEST_F(DialogServiceTest, AskAnswersWithTheButtonPressedAndDeletesTheDialog) {
  auto answer = dialogs_.ask("Leave?", "Unsaved changes", {"Save", "Discard", "Stay"});
  QPointer<MessageDialog> dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);

  dialog->buttons()[1]->click();

  EXPECT_EQ(testsupport::runTask(std::move(answer)), std::optional<int>(1));
  EXPECT_TRUE(testsupport::waitUntil([&dialog] {
    reactive::testing::runDeferredDeletes();
    return dialog.isNull();
  }));
}

TEST_F(DialogServiceTest, RejectedDialogAnswersNone) {
  auto confirmed = dialogs_.confirm("Delete?", "The match goes for good");
  auto asked = dialogs_.ask("Pick", "one", {"x"});
  const QList<MessageDialog*> open = host_->findChildren<MessageDialog*>();
  ASSERT_EQ(open.size(), 2);

  for (MessageDialog* dialog : open) {
    dialog->reject();
  }

  EXPECT_FALSE(testsupport::runTask(std::move(confirmed)));
  EXPECT_EQ(testsupport::runTask(std::move(asked)), std::nullopt);
}

TEST_F(DialogServiceTest, DialogThatGoesWithItsWindowCountsAsRejected) {
  auto code = dialogs_.show(new QDialog);

  host_.reset();

  EXPECT_EQ(testsupport::runTask(std::move(code)), static_cast<int>(QDialog::Rejected));
}

TEST_F(DialogServiceTest, ShowForResultGivesTheValueTheDialogFinishedWith) {
  auto* dialog = new ResultDialog;
  auto value = dialogs_.showForResult(dialog);

  dialog->finishWith(QStringLiteral("player-7"));

  EXPECT_EQ(testsupport::runTask(std::move(value)), QVariant(QStringLiteral("player-7")));
}

}  // namespace
}  // namespace routing
