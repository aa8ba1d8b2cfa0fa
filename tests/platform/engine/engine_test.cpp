#include "platform/engine/engine.h"

#include "platform/engine/app_context.h"
#include "platform/engine/engine_view.h"
#include "platform/engine/method_channel.h"
#include "platform/engine/plugin_registrar.h"
#include "tests/platform/engine/qt_printers.h"
#include "tests/platform/engine/ui_queue.h"
#include "tests/support/event_loop.h"

#include <QPointer>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::AppContext;
using engine::Engine;
using engine::EngineProject;
using engine::EngineView;
using engine::MethodCall;
using engine::MethodChannel;
using engine::MethodResult;
using enginetest::drainUiQueue;
using ::testing::ElementsAre;
using testsupport::runTask;
using testsupport::waitUntil;

class CountingRoot final : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    // Sized as the program's window is: an unsized hidden window shrinks to its content's
    // size hint when drawn, which is nothing for a bare widget.
    view_.resize(320, 240);
    QObject::connect(engine_.appContext(), &AppContext::frameRendered, [this] { ++frames_; });
  }

  // Starts the engine and waits until the application's entry has run.
  void start() {
    engine_.run(&view_);
    ASSERT_TRUE(waitUntil([this] { return entryCalls_ == 1; }));
  }

  std::function<void(AppContext*)> onEntry_;
  int entryCalls_ = 0;
  AppContext* entryContext_ = nullptr;
  int frames_ = 0;
  EngineView view_;
  Engine engine_{EngineProject{}, [this](AppContext* context) {
                   ++entryCalls_;
                   entryContext_ = context;
                   if (onEntry_) {
                     onEntry_(context);
                   }
                 }};
};

TEST_F(EngineTest, EntryRunsLaterOnTheEventLoop) {
  engine_.run(&view_);
  EXPECT_EQ(entryCalls_, 0) << "entry ran inside run()";
  ASSERT_TRUE(waitUntil([this] { return entryCalls_ == 1; }));
  EXPECT_EQ(entryContext_, engine_.appContext());
}

TEST_F(EngineTest, NoFrameUntilTheAppHasARootThenFramesAlsoInAHiddenView) {
  start();
  int callbacks = 0;
  int paintsAtCallback = -1;
  auto* root = new CountingRoot();
  engine_.setNextFrameCallback([&] {
    ++callbacks;
    paintsAtCallback = root->paints;
  });
  engine_.forceRedraw();
  engine_.appContext()->scheduleFrame();
  ASSERT_TRUE(drainUiQueue());
  EXPECT_EQ(frames_, 0);
  EXPECT_EQ(callbacks, 0);

  engine_.appContext()->runApp(root);
  ASSERT_TRUE(waitUntil([&] { return callbacks == 1 && frames_ == 1; }));
  EXPECT_FALSE(view_.isVisible());
  EXPECT_GT(paintsAtCallback, 0) << "the root was not drawn before the callback";
  EXPECT_EQ(engine_.appContext()->root(), root);
  EXPECT_EQ(root->parentWidget(), &view_);

  // The callback is one-shot.
  engine_.forceRedraw();
  ASSERT_TRUE(waitUntil([&] { return frames_ == 2; }));
  EXPECT_EQ(callbacks, 1);
}

TEST_F(EngineTest, NewRootReplacesAndDeletesTheOldOne) {
  start();
  QPointer<QWidget> first = new QWidget();
  engine_.appContext()->runApp(first);
  auto* second = new CountingRoot();
  engine_.appContext()->runApp(second);
  EXPECT_TRUE(first.isNull());
  ASSERT_TRUE(waitUntil([&] { return frames_ >= 1; }));
  EXPECT_GT(second->paints, 0);
}

TEST_F(EngineTest, DeferredFirstFrameWaitsUntilAllowed) {
  onEntry_ = [](AppContext* context) {
    context->deferFirstFrame();
    context->runApp(new CountingRoot());
  };
  start();
  engine_.forceRedraw();
  ASSERT_TRUE(drainUiQueue());
  EXPECT_EQ(frames_, 0);

  engine_.appContext()->allowFirstFrame();
  ASSERT_TRUE(waitUntil([&] { return frames_ == 1; }));

  // Once the first frame is out, holding it back no longer applies.
  engine_.appContext()->deferFirstFrame();
  engine_.forceRedraw();
  ASSERT_TRUE(waitUntil([&] { return frames_ == 2; }));
}

TEST_F(EngineTest, EndOfNextFrameResumesAfterAFrameIsDrawn) {
  auto* root = new CountingRoot();
  onEntry_ = [root](AppContext* context) { context->runApp(root); };
  start();
  ASSERT_TRUE(waitUntil([&] { return frames_ == 1; }));
  const int paintsBefore = root->paints;

  runTask(engine_.appContext()->endOfNextFrame());
  EXPECT_EQ(frames_, 2);
  EXPECT_GT(root->paints, paintsBefore);
}

TEST_F(EngineTest, PlatformAndAppSidesTalkThroughTheEngine) {
  std::unique_ptr<MethodChannel> appChannel;
  onEntry_ = [&](AppContext* context) {
    appChannel = std::make_unique<MethodChannel>(context->messenger(), "app/info");
    appChannel->setMethodCallHandler([](const MethodCall& call, MethodResult result) {
      result.success("app got " + call.method);
    });
  };
  start();
  const MethodChannel platformChannel(engine_.registrarForPlugin("info")->messenger(), "app/info");
  const engine::MethodReply reply = runTask(platformChannel.call("version"));
  ASSERT_TRUE(reply.isSuccess());
  EXPECT_EQ(reply.value.toString(), "app got version");
}

// A plug-in that holds a channel on the bus, as real ones do, and logs its end.
class LoggingPlugin final : public engine::Plugin {
 public:
  LoggingPlugin(engine::PluginRegistrar* registrar, QString name, std::vector<QString>* log)
      : channel_(registrar->messenger(), name), name_(std::move(name)), log_(log) {
    channel_.setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(); });
  }
  ~LoggingPlugin() override { log_->push_back(name_); }

 private:
  MethodChannel channel_;
  QString name_;
  std::vector<QString>* log_;
};

TEST(EnginePlugins, RegistrarsAreKeptByNameAndPluginsGoNewestFirst) {
  std::vector<QString> destroyed;
  EngineView view;
  {
    Engine engine(EngineProject{}, [](AppContext*) {});
    engine.run(&view);
    engine::PluginRegistrar* camera = engine.registrarForPlugin("camera");
    EXPECT_EQ(engine.registrarForPlugin("camera"), camera);
    engine::PluginRegistrar* broadcast = engine.registrarForPlugin("broadcast");
    EXPECT_NE(broadcast, camera);
    EXPECT_EQ(camera->name(), "camera");
    EXPECT_EQ(camera->messenger(), engine.messenger());
    EXPECT_EQ(camera->textureRegistrar(), engine.textureRegistrar());
    EXPECT_EQ(camera->view(), &view);

    camera->addPlugin(std::make_unique<LoggingPlugin>(camera, "camera/1", &destroyed));
    camera->addPlugin(std::make_unique<LoggingPlugin>(camera, "camera/2", &destroyed));
    broadcast->addPlugin(std::make_unique<LoggingPlugin>(broadcast, "broadcast", &destroyed));
    EXPECT_TRUE(destroyed.empty());
  }
  EXPECT_THAT(destroyed, ElementsAre("broadcast", "camera/2", "camera/1"));
}

TEST(EngineLifetime, EngineDestroyedBeforeItsEntryRanNeverRunsIt) {
  int entryCalls = 0;
  EngineView view;
  auto engine = std::make_unique<Engine>(EngineProject{}, [&](AppContext*) { ++entryCalls; });
  engine->run(&view);
  engine->forceRedraw();
  engine.reset();
  ASSERT_TRUE(drainUiQueue());
  EXPECT_EQ(entryCalls, 0);
}

}  // namespace
