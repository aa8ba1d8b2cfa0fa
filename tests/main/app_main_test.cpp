#include "main/app_main.h"

#include "observability/boot_stages.h"
#include "platform/engine/app_context.h"
#include "platform/engine/binary_messenger.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_view.h"
#include "splash/splash_page.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SmokeSwitchCase {
  const char* value;
  bool isSet;
  bool smoke;
};

TEST(AppMainTest, OnlyExactlyOneSelectsTheSmokeTest) {
  const SmokeSwitchCase cases[] = {
      {"1", true, true}, {"true", true, false}, {"01", true, false},
      {"", true, false}, {"10", true, false},   {"1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zelvaro_main::isBootSmokeValue(QByteArray(c.value), c.isSet), c.smoke)
        << "value '" << c.value << "' set=" << c.isSet;
  }
}

// Runs what the UI queue holds up to now: a frame scheduled before this has been tried.
void drainUiQueue(engine::AppContext* context) {
  bool reached = false;
  context->messenger()->postToUi([&reached] { reached = true; });
  ASSERT_TRUE(testsupport::waitUntil([&] { return reached; }));
}

class FirstFrameHoldTest : public ::testing::TestWithParam<bool> {};

TEST_P(FirstFrameHoldTest, TheFirstFrameWaitsForTheSplashPage) {
  const bool held = GetParam();
  engine::Engine host(engine::EngineProject{}, [](engine::AppContext*) {});
  engine::EngineView view;
  view.resize(320, 240);
  host.run(&view);
  auto* context = host.appContext();
  int frames = 0;
  QObject::connect(context, &engine::AppContext::frameRendered, [&frames] { ++frames; });

  if (held) zelvaro_main::holdFirstFrameUntilSplash(context);
  context->runApp(new QWidget);
  drainUiQueue(context);
  EXPECT_EQ(frames, held ? 0 : 1);

  // The splash page's start releases the frame.
  auto splash = std::make_unique<splash::SplashPage>(observability::BootStages::instance());
  ASSERT_TRUE(testsupport::waitUntil([&] { return frames >= 1; }));
}

INSTANTIATE_TEST_SUITE_P(HeldOrNot, FirstFrameHoldTest, ::testing::Bool());

}  // namespace
