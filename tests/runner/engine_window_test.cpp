#include "runner/engine_window.h"

#include "platform/engine/app_context.h"
#include "platform/engine/engine_view.h"
#include "platform/engine/method_channel.h"
#include "tests/runner/app_side_call.h"
#include "tests/runner/fake_update_library.h"
#include "tests/runner/library_thread.h"
#include "tests/runner/scoped_environment.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

engine::EngineProject projectWithModule(const QString& appLibraryPath) {
  engine::EngineProject project;
  project.appLibraryPath = appLibraryPath;
  return project;
}

bool openWindow(runner::EngineWindow& window) {
  return window.open(QStringLiteral("marnetto_app"), QPoint(10, 10), QSize(320, 200));
}

TEST(EngineWindowTest, MissingApplicationModuleFailsToOpenAndStaysHidden) {
  runner::EngineWindow window(projectWithModule(QStringLiteral("/nonexistent/zelvaro/app.so")));
  EXPECT_FALSE(openWindow(window));
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.engine(), nullptr);
}

struct FirstFrameCase {
  const char* name;
  std::optional<QByteArray> smoke;
  bool shown;
};

void PrintTo(const FirstFrameCase& c, std::ostream* out) { *out << c.name; }

class EngineWindowFirstFrameTest : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(EngineWindowFirstFrameTest, ShowsAfterTheFirstFrameUnlessInSmokeMode) {
  const runnertest::ScopedEnvironment smoke("ZELVARO_BOOT_SMOKE", GetParam().smoke);
  runner::EngineWindow window(projectWithModule(QStringLiteral(RUNNER_TEST_APP_PATH)));
  ASSERT_TRUE(openWindow(window));
  ASSERT_NE(window.engine(), nullptr);
  EXPECT_EQ(window.content(), window.engine()->view());
  EXPECT_FALSE(window.isVisible());

  bool framed = false;
  QObject::connect(window.engine()->appContext(), &engine::AppContext::frameRendered,
                   [&] { framed = true; });
  ASSERT_TRUE(testsupport::waitUntil([&] { return framed; }));
  EXPECT_EQ(window.isVisible(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineWindowFirstFrameTest,
                         ::testing::Values(FirstFrameCase{"normal", std::nullopt, true},
                                           FirstFrameCase{"smoke", "1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineWindowTest, ServesPluginsAndUpdateQuestionsUntilClosed) {
  runnertest::FakeUpdateLibrary library;
  updater::setLoadedUpdateLibrary(&library);
  runner::EngineWindow window(projectWithModule(QStringLiteral(RUNNER_TEST_APP_PATH)));
  ASSERT_TRUE(openWindow(window));
  {
    auto* appMessenger = window.engine()->appContext()->messenger();
    // The broadcast plug-in is registered: its status stream takes a listener.
    engine::MethodChannel status(appMessenger, QStringLiteral("zelvaro_broadcast/status"));
    EXPECT_TRUE(runnertest::callAndWait(status, QStringLiteral("listen")).isSuccess());

    engine::MethodChannel updates(appMessenger, runner::kUpdaterChannel);
    updates.setMethodCallHandler([](const engine::MethodCall&, const engine::MethodResult& result) {
      result.success(true);
    });
    const auto reply = runnertest::callAndWait(updates, QStringLiteral("disableAutomaticChecks"));
    ASSERT_TRUE(reply.isSuccess());
    ASSERT_TRUE(library.callback());

    runnertest::LibraryThread question(library.callback());
    ASSERT_TRUE(testsupport::waitUntil([&] { return question.done(); }));
    EXPECT_EQ(question.answer(), 1);
  }

  window.close();
  EXPECT_EQ(window.engine(), nullptr);
  runnertest::LibraryThread afterClose(library.callback());
  ASSERT_TRUE(testsupport::waitUntil([&] { return afterClose.done(); }));
  EXPECT_EQ(afterClose.answer(), 0);
  updater::setLoadedUpdateLibrary(nullptr);
}

TEST(EngineWindowTest, OpeningAgainReplacesTheEngine) {
  runner::EngineWindow window(projectWithModule(QStringLiteral(RUNNER_TEST_APP_PATH)));
  ASSERT_TRUE(openWindow(window));
  ASSERT_TRUE(openWindow(window));
  ASSERT_NE(window.engine(), nullptr);
  EXPECT_EQ(window.content(), window.engine()->view());

  // The new engine answers on the update channel; the program's own updater is loaded, so
  // its automatic checks are switched off.
  ASSERT_NE(updater::loadedUpdateLibrary(), nullptr);
  engine::MethodChannel updates(window.engine()->appContext()->messenger(),
                                runner::kUpdaterChannel);
  const auto reply = runnertest::callAndWait(updates, QStringLiteral("disableAutomaticChecks"));
  EXPECT_TRUE(reply.isSuccess());
  EXPECT_EQ(reply.value.typeId(), QMetaType::Bool);
  EXPECT_TRUE(reply.value.toBool());
  EXPECT_FALSE(updater::loadedUpdateLibrary()->automaticCheckForUpdates());

  // The updater's own channel takes only https feeds.
  engine::MethodChannel library(window.engine()->appContext()->messenger(),
                                QStringLiteral("zelvaro/updater"));
  std::optional<engine::MethodReply> feedReply;
  library.invokeMethod(QStringLiteral("setFeedURL"),
                       QVariantMap{{QStringLiteral("url"), QStringLiteral("http://plain.test/")}},
                       [&](engine::MethodReply r) { feedReply = std::move(r); });
  ASSERT_TRUE(testsupport::waitUntil([&] { return feedReply.has_value(); }));
  EXPECT_EQ(feedReply->errorCode, QStringLiteral("bad_url"));

  window.close();
  EXPECT_EQ(updater::loadedUpdateLibrary(), nullptr);
}

}  // namespace
