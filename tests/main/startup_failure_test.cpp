#include "main/app_main.h"
#include "main/zelvaro_app.h"
#include "observability/boot_stages.h"
#include "platform/engine/app_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_view.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/errors.h"
#include "tests/support/event_loop.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An error that escapes the normal start must not leave the program running without a
// window: the window opens with the failure card of the splash screen.
TEST(StartupFailureTest, UncaughtStartErrorShowsTheFailureCard) {
  QTemporaryDir folder;
  preferences::PreferenceStore::setInstance(
      preferences::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.sqlite"))));
  engine::Engine engine{engine::EngineProject{}, [](engine::AppContext*) {}};
  auto* view = new engine::EngineView();  // the application's widgets go before the engine
  const std::unique_ptr<engine::EngineView> ownedView(view);
  engine.run(view);
  engine::AppContext* context = engine.appContext();
  ASSERT_EQ(context->root(), nullptr);

  zelvaro_main::showStartupFailure(
      context, std::make_exception_ptr(runtime::StateError(QStringLiteral("instance marker"))));

  auto* root = qobject_cast<zelvaro_main::ZelvaroApp*>(context->root());
  ASSERT_NE(root, nullptr);
  const auto& failure = observability::BootStages::instance().current().failure;
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, observability::BootFailureKind::local);
  EXPECT_TRUE(failure->restartRequired);
  ASSERT_TRUE(testsupport::waitUntil(
      [root] { return root->findChild<QWidget*>(QStringLiteral("boot-recovery")) != nullptr; }));
  EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("boot-restart-required")), nullptr);
  EXPECT_EQ(root->findChild<QPushButton*>(QStringLiteral("boot-retry")), nullptr);
  EXPECT_NE(root->findChild<QPushButton*>(QStringLiteral("boot-diagnostics")), nullptr);
  preferences::PreferenceStore::setInstance(nullptr);
}

}  // namespace

namespace {

// Without a window to show it, the failure is said on stderr (secrets scrubbed) and the
// event loop is told to end.
TEST(StartupFailureTest, WithoutAWindowTheFailureIsSaidOnStderr) {
  QTemporaryDir folder;
  preferences::PreferenceStore::setInstance(
      preferences::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.sqlite"))));
  testing::internal::CaptureStderr();
  zelvaro_main::showStartupFailure(
      nullptr,
      std::make_exception_ptr(std::runtime_error("GET /Api/Auth/CheckToken?token=s3cr3t")));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("[main] the application could not start: std::runtime_error"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("s3cr3t"), std::string::npos) << said;
  preferences::PreferenceStore::setInstance(nullptr);
}

}  // namespace
