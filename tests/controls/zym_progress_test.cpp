#include "controls/widgets/zym_progress_bar.h"
#include "controls/widgets/zym_progress_dialog.h"
#include "controls/zym_future_progress_exception.h"
#include "controls/zym_progress_dialog_helper.h"
#include "data_framework/transport/zym_api_exception.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zym {
namespace {

int openProgressViews() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QStringLiteral("zymProgressDialog") && widget->isVisible()) ++count;
  }
  return count;
}

TEST(ProgressRing, GrowsToAFullTurnAndBackWithoutDriftingFromCycleToCycle) {
  ZymRingAngles ring;
  for (int i = 0; i < 360; ++i) ring.tick();
  EXPECT_DOUBLE_EQ(ring.sweep(), 360.0);
  for (int i = 0; i < 360; ++i) ring.tick();
  EXPECT_DOUBLE_EQ(ring.sweep(), 0.0);
  EXPECT_DOUBLE_EQ(ring.phase, 0.0);
  for (int cycle = 0; cycle < 50; ++cycle) {
    for (int i = 0; i < 720; ++i) ring.tick();
  }
  EXPECT_DOUBLE_EQ(ring.sweep(), 0.0) << "the arc drifts";
  EXPECT_GE(ring.endAngle, -360.0);
  EXPECT_LE(ring.endAngle, 360.0);
}

TEST(ProgressRing, StaysInvisibleUntilItsDelayHasPassed) {
  ZymProgressBar bar(QString(), std::chrono::seconds(1));
  bar.show();
  testsupport::spinFor(std::chrono::milliseconds(100));
  EXPECT_EQ(bar.opacity(), 0.0);
}

class ProgressDialogTest : public ::testing::Test {
 protected:
  ProgressDialogTest() {
    host_.resize(500, 400);
    host_.show();
  }
  ~ProgressDialogTest() override { testsupport::spinFor(std::chrono::milliseconds(1)); }
  QWidget host_;
};

TEST_F(ProgressDialogTest, ShownOnceHiddenOnceAndNothingWithoutShow) {
  ZymProgressDialog dialog(QStringLiteral("Saving"), &host_);
  dialog.hide();  // never shown: nothing
  EXPECT_FALSE(dialog.isShown());
  dialog.show();
  dialog.show();
  EXPECT_TRUE(dialog.isShown());
  EXPECT_EQ(openProgressViews(), 1);
  dialog.hide();
  EXPECT_FALSE(dialog.isShown());
  EXPECT_EQ(openProgressViews(), 0);
  // Shown again after hiding.
  dialog.show();
  EXPECT_EQ(openProgressViews(), 1);
  dialog.hide();
}

TEST_F(ProgressDialogTest, HideLeavesADialogOpenedAboveIt) {
  ZymProgressDialog dialog(QString(), &host_);
  dialog.show();
  QDialog above(&host_);
  above.open();
  dialog.hide();
  EXPECT_EQ(openProgressViews(), 0);
  EXPECT_TRUE(above.isVisible());
}

TEST_F(ProgressDialogTest, HelperWithShowingOffOpensNothing) {
  int presented = 0;
  const auto previous = ZymProgressDialogHelper::installPresenter([&presented](const QString&) {
    ++presented;
    return std::function<void()>([] {});
  });
  ZymProgressDialogHelper off(false);
  EXPECT_FALSE(off.isShown());
  off.hide();
  EXPECT_EQ(presented, 0);
  ZymProgressDialogHelper::installPresenter(previous);
}

// The guarded run with a counting presenter in place of the window.
class GuardedRunTest : public ::testing::Test {
 protected:
  GuardedRunTest() {
    previous_ = ZymProgressDialogHelper::installPresenter([this](const QString&) {
      ++opened_;
      return std::function<void()>([this] { ++closed_; });
    });
  }
  ~GuardedRunTest() override {
    ZymProgressDialogHelper::installPresenter(previous_);
    testsupport::spinFor(std::chrono::milliseconds(1));
  }

  static std::function<QCoro::Task<>()> failing(std::exception_ptr failure) {
    return [failure]() -> QCoro::Task<> {
      std::rethrow_exception(failure);
      co_return;
    };
  }

  ZymProgressDialogHelper::Presenter previous_;
  int opened_ = 0;
  int closed_ = 0;
};

struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes only refusals whose text is the one it was made for.
class NamedRefusalHandler final : public ExceptionHandler<Refusal> {
 public:
  NamedRefusalHandler(std::string name, Action action)
      : ExceptionHandler<Refusal>(std::move(action)), name_(std::move(name)) {}

 protected:
  [[nodiscard]] bool accepts(const Refusal& refusal) const override {
    return refusal.what() == name_;
  }

 private:
  std::string name_;
};

TEST_F(GuardedRunTest, HandlerTableDecidesWhoTakesAFailure) {
  const struct {
    const char* thrown;
    const char* expectedHandler;  // "" none
  } cases[] = {{"second", "second"}, {"first", "first"}, {"unknown", ""}};
  for (const auto& c : cases) {
    std::vector<std::string> calls;
    const auto handler = [&calls](const char* name) {
      return std::make_shared<NamedRefusalHandler>(name,
                                                   [&calls, name](const Refusal&) -> QCoro::Task<> {
                                                     calls.emplace_back(name);
                                                     co_return;
                                                   });
    };
    ZymGuardedRunOptions options;
    options.exceptionHandlers = {handler("first"), handler("second")};
    const auto failure = std::make_exception_ptr(Refusal(c.thrown));
    const int closedBefore = closed_;
    bool rethrown = false;
    try {
      testsupport::runTask(zymFutureProgressAndException<void>(failing(failure), options));
    } catch (const Refusal& again) {
      rethrown = true;
      EXPECT_STREQ(again.what(), c.thrown);
    }
    EXPECT_EQ(rethrown, std::string(c.expectedHandler).empty()) << c.thrown;
    if (std::string(c.expectedHandler).empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      EXPECT_EQ(calls, std::vector<std::string>{c.expectedHandler});
    }
    EXPECT_EQ(closed_, closedBefore + 1) << "the progress closes on every path";
  }
  EXPECT_EQ(opened_, 3);
}

TEST_F(GuardedRunTest, SuccessGivesTheResultAndWithoutProgressNothingOpens) {
  std::function<QCoro::Task<int>()> action = []() -> QCoro::Task<int> { co_return 7; };
  EXPECT_EQ(testsupport::runTask(zymFutureProgressAndException<int>(action)), 7);
  EXPECT_EQ(opened_, 1);
  EXPECT_EQ(closed_, 1);

  ZymGuardedRunOptions quiet;
  quiet.showProgress = false;
  EXPECT_THROW(testsupport::runTask(zymFutureProgressAndException<void>(
                   failing(std::make_exception_ptr(ZymApiException(ZymApiError{}))), quiet)),
               ZymApiException);
  EXPECT_EQ(opened_, 1);
}

TEST_F(GuardedRunTest, AFailingHandlerPassesItsOwnFailureOn) {
  ZymGuardedRunOptions options;
  options.exceptionHandlers = {
      std::make_shared<ExceptionHandler<Refusal>>([](const Refusal&) -> QCoro::Task<> {
        throw std::logic_error("handler broke");
        co_return;
      })};
  EXPECT_THROW(testsupport::runTask(zymFutureProgressAndException<void>(
                   failing(std::make_exception_ptr(Refusal("x"))), options)),
               std::logic_error);
  EXPECT_EQ(closed_, 1);
}

}  // namespace
}  // namespace zym
