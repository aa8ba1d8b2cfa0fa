#include "controls/control_options.h"
#include "controls/dialog/zym_dialog.h"
#include "controls/localization/zym_controls_localizations.h"
#include "controls/widgets/zym_error_widget.h"
#include "controls/zym_button.h"
#include "controls/zym_framework_hooks.h"
#include "controls/zym_future_progress_exception.h"
#include "controls/zym_simple_dialog.h"
#include "data_framework/controllers/zym_controller_hooks.h"
#include "l10n/app_language.h"
#include "platform/routing/dialog_service.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace zym {
namespace {

template <typename T>
T* openDialogOf(const QString& name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->objectName() == name) return qobject_cast<T*>(widget);
  }
  return nullptr;
}

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    host_.resize(700, 500);
    host_.show();
  }
  ~DialogTest() override {
    l10n::AppLanguage::reset();
    testsupport::spinFor(std::chrono::milliseconds(1));
  }

  routing::OverlayHost host() {
    return [this] { return &host_; };
  }

  // Starts a coroutine and keeps its result for the test to read.
  template <typename T>
  std::shared_ptr<std::optional<T>> start(QCoro::Task<T> task) {
    auto result = std::make_shared<std::optional<T>>();
    running_.push_back(keep(std::move(task), result));
    return result;
  }

  template <typename T>
  static QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result) {
    *result = co_await std::move(task);
  }

  testsupport::ScopedDataContext data_;
  QWidget host_;
  std::vector<QCoro::Task<>> running_;
};

TEST_F(DialogTest, StandardDialogWithDefaultsInEnglishAndRussian) {
  const struct {
    const char* language;
    QString title, text, cancel, confirm;
  } cases[] = {
      {"en", QStringLiteral("Need confirmation"), QStringLiteral("Are you sure?"),
       QStringLiteral("Cancel"), QStringLiteral("OK")},
      {"ru", QStringLiteral("Нужно подтверждение"), QStringLiteral("Вы уверены?"),
       QStringLiteral("Отмена"), QStringLiteral("ОК")},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(l10n::AppLanguage::setLocale(QLocale(QString::fromLatin1(c.language))));
    ZymDialogFrame frame({});
    EXPECT_EQ(frame.titleLabel()->text(), c.title);
    EXPECT_EQ(frame.textLabel()->text(), c.text);
    ASSERT_NE(frame.cancelButton(), nullptr);
    EXPECT_EQ(frame.cancelButton()->labelText(), c.cancel);
    EXPECT_EQ(frame.cancelButton()->backgroundColor(), zymtheme().colorGrey);
    // Drawn so too, whatever the button is named.
    frame.cancelButton()->resize(200, 50);
    const QImage drawn = frame.cancelButton()->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 2, 12)).rgb(), zymtheme().colorGrey.rgb());
    EXPECT_EQ(frame.confirmButton()->labelText(), c.confirm);
  }
}

TEST_F(DialogTest, ButtonsTitleAndCaptionsFollowTheOptions) {
  ZymDialogFrame bare({.buttons = QList<QWidget*>(), .showTitle = false});
  EXPECT_EQ(bare.titleBar(), nullptr);
  EXPECT_EQ(bare.buttonArea(), nullptr);
  ZymDialogFrame own({.textConfirm = QStringLiteral("Send it"), .showCancelButton = false});
  EXPECT_EQ(own.confirmButton()->labelText(), QStringLiteral("Send it"));
  EXPECT_EQ(own.cancelButton(), nullptr);
}

TEST_F(DialogTest, ConfirmAndCancelCloseOnlyWithGoBack) {
  int confirmed = 0;
  int cancelled = 0;
  auto* stay = new ZymDialogFrame({.onConfirm = [&confirmed] { ++confirmed; },
                                   .onCancel = [&cancelled] { ++cancelled; },
                                   .goBack = false});
  const routing::DialogService dialogs(host());
  auto shown = start(dialogs.show(stay));
  QTest::mouseClick(stay->confirmButton(), Qt::LeftButton);
  QTest::mouseClick(stay->cancelButton(), Qt::LeftButton);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(stay->isVisible());
  stay->closeDialog();
  ASSERT_TRUE(testsupport::waitUntil([&] { return shown->has_value(); }));
}

TEST_F(DialogTest, DefaultButtonsAndEscapeGiveNoValue) {
  for (const bool useEscape : {false, true}) {
    auto result = start(showZymDialog({}, host()));
    auto* frame = openDialogOf<ZymDialogFrame>(QStringLiteral("zymDialog"));
    ASSERT_NE(frame, nullptr);
    if (useEscape) {
      QTest::keyClick(frame, Qt::Key_Escape);
    } else {
      QTest::mouseClick(frame->confirmButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
    EXPECT_FALSE(result->value().isValid());
  }
}

TEST_F(DialogTest, ConfirmDialogAnswersWithTheChosenActionsResult) {
  const struct {
    const char* press;
    QVariant expected;
  } cases[] = {{"zymConfirmOk", true}, {"zymConfirmCancel", false}, {"zymDialogClose", QVariant()}};
  for (const auto& c : cases) {
    auto result = start(showZymConfirmDialog({.text = QStringLiteral("Delete the match?"),
                                              .onConfirm = [] { return QVariant(true); },
                                              .onCancel = [] { return QVariant(false); }},
                                             host()));
    auto* frame = openDialogOf<ZymDialogFrame>(QStringLiteral("zymDialog"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->titleLabel()->text(), QStringLiteral("Confirmation required"));
    auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(c.press));
    ASSERT_NE(button, nullptr) << c.press;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(result->value(), c.expected) << c.press;
  }
}

TEST_F(DialogTest, TypedConfirmDialogGivesTheActionsResultOrNone) {
  const struct {
    const char* press;
    std::optional<bool> expected;
  } cases[] = {
      {"zymConfirmOk", true}, {"zymConfirmCancel", false}, {"zymDialogClose", std::nullopt}};
  for (const auto& c : cases) {
    auto result = start(ZymConfirmDialog<bool>().showZymDialog(
        host(), [] { return false; }, [] { return true; }, QStringLiteral("Leave the team?")));
    auto* frame = openDialogOf<ZymDialogFrame>(QStringLiteral("zymDialog"));
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame->findChild<QPushButton*>(QString::fromLatin1(c.press)), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(result->value(), c.expected) << c.press;
  }
  // In Thai the title and Cancel follow the language; OK stays.
  ASSERT_TRUE(l10n::AppLanguage::setLocale(QLocale(QStringLiteral("th"))));
  auto result = start(ZymConfirmDialog<bool>().showZymDialog(
      host(), [] { return false; }, [] { return true; }, QStringLiteral("?")));
  auto* frame = openDialogOf<ZymDialogFrame>(QStringLiteral("zymDialog"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->titleLabel()->text(),
            l10n::AppLanguage::current().controls_confirmation_required());
  EXPECT_EQ(frame->findChild<ZymButton*>(QStringLiteral("zymConfirmCancel"))->labelText(),
            l10n::AppLanguage::current().cancel());
  EXPECT_EQ(frame->findChild<ZymButton*>(QStringLiteral("zymConfirmOk"))->labelText(),
            QStringLiteral("OK"));
  QTest::keyClick(frame, Qt::Key_Escape);
  ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
  EXPECT_EQ(result->value(), std::nullopt);
}

TEST_F(DialogTest, SimpleDialogWithOnConfirmStaysOpen) {
  int confirmed = 0;
  auto result = start([](int* count, routing::OverlayHost where) -> QCoro::Task<bool> {
    ZymSimpleDialogOptions options;
    options.onConfirm = [count] { ++*count; };
    auto shown = showZymSimpleDialog(std::move(options), std::move(where));
    co_await std::move(shown);
    co_return true;
  }(&confirmed, host()));
  QWidget* dialog = openDialogOf<QWidget>(QStringLiteral("zymSimpleDialog"));
  ASSERT_NE(dialog, nullptr);
  auto* ok = dialog->findChild<ZymButton*>(QStringLiteral("zymSimpleDialogOk"));
  EXPECT_EQ(ok->labelText(), QStringLiteral("OK"));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(dialog->isVisible());
  QTest::keyClick(dialog, Qt::Key_Escape);
  ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
}

TEST_F(DialogTest, SaveOrCancelAnswersSaveLeaveOrStayAndIgnoresEscape) {
  const struct {
    const char* press;
    std::optional<bool> expected;
  } cases[] = {{"zymSaveOrCancelSave", true},
               {"zymSaveOrCancelExit", false},
               {"zymSaveOrCancelBack", std::nullopt}};
  for (const auto& c : cases) {
    auto result = start(ZymDialogSaveOrCancel::saveOrCancel(&host_));
    auto* frame = openDialogOf<ZymDialogFrame>(QStringLiteral("zymDialog"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->titleLabel()->text(), QStringLiteral("You have made changes. Save?"));
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_TRUE(frame->isVisible()) << "Escape does nothing";
    QTest::mouseClick(frame->findChild<ZymButton*>(QString::fromLatin1(c.press)), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(result->value(), c.expected) << c.press;
  }
}

TEST_F(DialogTest, ThemeOptionsInstallTheHooksOnceAndKeepAReplacedHandler) {
  ZymControllerHooks& hooks = ZymControllerHooks::current();
  ASSERT_FALSE(hooks.showException);
  const ControlOptions first;
  ASSERT_TRUE(hooks.showException);
  ASSERT_TRUE(hooks.saveOrCancelDialog);
  // Start-up replaces the failure handler; a palette built later keeps it.
  int startupShown = 0;
  hooks.showException = [&startupShown](const ZymApiException&) { ++startupShown; };
  ControlOptions palette;
  palette.colorMain = QColor(Qt::red);
  hooks.showException(ZymApiException(ZymApiError{}));
  EXPECT_EQ(startupShown, 1);

  // The text handler now opens the error dialog titled "ERROR".
  const routing::OverlayHost previous = std::exchange(ZymErrorWidget::host(), host());
  hooks.showErrorByString(QStringLiteral("Server unreachable"));
  auto* dialog = openDialogOf<ZymErrorDialog>(QStringLiteral("zymErrorDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title(), QStringLiteral("ERROR"));
  EXPECT_EQ(dialog->text(), QStringLiteral("Server unreachable"));
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible()) << "only the cross closes an error";
  QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Server unreachable"));
  EXPECT_TRUE(dialog->isVisible());
  QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  ZymErrorWidget::host() = previous;
}

TEST_F(DialogTest, AnUnhandledFailureOfAGuardedRunIsShownAfterwardsAndPassedOn) {
  const ControlOptions theme;  // installs the hooks and the progress window
  const routing::OverlayHost previous = std::exchange(ZymErrorWidget::host(), host());
  std::function<QCoro::Task<>()> action = []() -> QCoro::Task<> {
    throw std::runtime_error("Printer jammed\nat line 3");
    co_return;
  };
  EXPECT_THROW(testsupport::runTask(zymFutureProgressAndException<void>(action)),
               std::runtime_error);
  ZymErrorDialog* dialog = nullptr;
  ASSERT_TRUE(testsupport::waitUntil([&dialog] {
    return (dialog = openDialogOf<ZymErrorDialog>(QStringLiteral("zymErrorDialog"))) != nullptr;
  }));
  EXPECT_EQ(dialog->title(), QStringLiteral("ERROR "));
  EXPECT_EQ(dialog->text(), QStringLiteral("Printer jammed"));
  QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  ZymErrorWidget::host() = previous;
}

TEST(ControlsLocalization, EnglishExceptInRussianAndDates) {
  const struct {
    const char* language;
    const char* cancel;
  } cases[] = {{"en", "Cancel"}, {"ru", "Отмена"}, {"ms", "Cancel"}, {"th", "Cancel"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(l10n::AppLanguage::setLocale(QLocale(QString::fromLatin1(c.language))));
    EXPECT_EQ(tranControls().controls_cancel(), QString::fromUtf8(c.cancel)) << c.language;
  }
  l10n::AppLanguage::reset();
  EXPECT_EQ(tranControls().controls_delete_rows(3), QStringLiteral("Delete Rows (3)"));
  EXPECT_EQ(lookupZymControlsLocalizations(QLocale(QStringLiteral("ru_KZ")))->controls_loading(),
            QStringLiteral("Загрузка"));
  EXPECT_THROW((void)lookupZymControlsLocalizations(QLocale(QStringLiteral("ms"))),
               l10n::UnsupportedLocaleError);

  const auto local = [](int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
  };
  EXPECT_TRUE(ZymDate::isEmpty(local(1954, 12, 31, 23, 59)));
  EXPECT_FALSE(ZymDate::isEmpty(local(1955, 1, 1)));
  EXPECT_FALSE(ZymDate::isEmpty(QDateTime::currentDateTime()));
  EXPECT_TRUE(ZymDate::isEmpty(local(8000, 1, 1, 0, 1)));
  EXPECT_EQ(ZymDate::format(local(2024, 3, 5), QStringLiteral("ru")), QStringLiteral("05.03.2024"));
  EXPECT_EQ(ZymDate::format(QDateTime(QDate(1754, 1, 1), QTime(0, 0), Qt::UTC)), QString());
}

}  // namespace
}  // namespace zym
