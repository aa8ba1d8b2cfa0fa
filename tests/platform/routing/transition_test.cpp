#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "tests/platform/reactive/deferred_deletes.h"
#include "tests/platform/routing/test_pages.h"
#include "tests/support/event_loop.h"

#include <QAbstractAnimation>
#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace routing {
namespace {

using namespace std::chrono_literals;
using testing::labelPage;

class TransitionTest : public ::testing::Test {
 protected:
  TransitionTest() {
    RouteTable table;
    table.add(labelPage("/"));
    table.add(labelPage("/plain"));
    Page slide = labelPage("/slide");
    slide.transition = Transition::Slide;
    slide.transitionDuration = 300ms;
    slide.backSwipe = false;
    table.add(slide);
    Page blurred = labelPage("/blurred");
    blurred.builder = [](const Route& route) {
      auto* page = new QLabel(route.location);
      page->setGraphicsEffect(new QGraphicsBlurEffect);
      return page;
    };
    table.add(blurred);
    navigator_ = std::make_unique<Navigator>(std::move(table), registry_);
    navigator_->resize(400, 300);
    navigator_->show();
    go(navigator_->offAll("/"));
  }

  void TearDown() override {
    navigator_.reset();
    QCoreApplication::processEvents();
    reactive::testing::runDeferredDeletes();
  }

  static void go(QCoro::Task<QVariant> task) { Q_UNUSED(task); }

  reactive::ControllerRegistry registry_;
  std::unique_ptr<Navigator> navigator_;
};

TEST_F(TransitionTest, EnteredPageComesInWithItsTransitionWhileTheRouteIsAlreadyOnTop) {
  struct Case {
    QString location;
    int duration;
    bool fades;
  };
  const Case cases[] = {
      {"/slide", 300, false},
      {"/plain", static_cast<int>(Navigator::kDefaultTransitionDuration.count()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location.toStdString());
    auto result = navigator_->push(c.location);

    // The navigation is complete before any frame of the animation.
    EXPECT_EQ(navigator_->currentLocation(), c.location);
    EXPECT_EQ(qobject_cast<QLabel*>(navigator_->topPage())->text(), c.location);
    QAbstractAnimation* animation = navigator_->transitionAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), c.duration);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(navigator_->topPage()->graphicsEffect() != nullptr, c.fades);

    // Runs to its end: the page is fully in and in place.
    QWidget* page = navigator_->topPage();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
          reactive::testing::runDeferredDeletes();
          return navigator_->transitionAnimation() == nullptr && page->graphicsEffect() == nullptr;
        },
        3s));
    EXPECT_EQ(page->pos(), QPoint(0, 0));

    EXPECT_TRUE(navigator_->pop(7));
    EXPECT_EQ(testsupport::runTask(std::move(result)), QVariant(7));
  }
}

TEST_F(TransitionTest, NextNavigationEndsARunningTransitionAtOnce) {
  go(navigator_->push("/slide"));
  QWidget* slid = navigator_->topPage();
  go(navigator_->push("/plain"));

  EXPECT_EQ(slid->pos(), QPoint(0, 0));
  EXPECT_EQ(navigator_->transitionAnimation()->duration(),
            static_cast<int>(Navigator::kDefaultTransitionDuration.count()));

  // A pop in the middle of the fade leaves the page under it as it was, with no animation.
  EXPECT_TRUE(navigator_->pop());
  EXPECT_EQ(navigator_->transitionAnimation(), nullptr);
  EXPECT_EQ(navigator_->topPage(), slid);
}

TEST_F(TransitionTest, WithAnimationsOffPagesChangeAtOnce) {
  navigator_->setAnimationsEnabled(false);
  for (const QString location : {"/slide", "/plain"}) {
    SCOPED_TRACE(location.toStdString());
    go(navigator_->push(location));

    EXPECT_EQ(navigator_->currentLocation(), location);
    EXPECT_EQ(navigator_->transitionAnimation(), nullptr);
    EXPECT_EQ(navigator_->topPage()->graphicsEffect(), nullptr);
    EXPECT_TRUE(navigator_->pop());
  }
}

TEST_F(TransitionTest, PageWithAnEffectOfItsOwnKeepsIt) {
  go(navigator_->push("/blurred"));

  EXPECT_EQ(navigator_->currentLocation(), QStringLiteral("/blurred"));
  EXPECT_NE(qobject_cast<QGraphicsBlurEffect*>(navigator_->topPage()->graphicsEffect()), nullptr);
  EXPECT_EQ(navigator_->transitionAnimation(), nullptr);
}

TEST_F(TransitionTest, SwitchingAnimationsOffEndsTheRunningOne) {
  go(navigator_->push("/plain"));
  QWidget* page = navigator_->topPage();
  ASSERT_NE(navigator_->transitionAnimation(), nullptr);

  navigator_->setAnimationsEnabled(false);

  EXPECT_EQ(navigator_->transitionAnimation(), nullptr);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
  // The effect, if not gone yet, shows the page fully.
  EXPECT_TRUE(effect == nullptr || effect->opacity() == 1.0);
}

}  // namespace
}  // namespace routing
