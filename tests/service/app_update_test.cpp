#include "platform/engine/binary_messenger.h"
#include "platform/engine/method_channel.h"
#include "platform/updater/self_updater.h"
#include "platform/updater/update_installer.h"
#include "platform/updater/updater_plugin.h"
#include "runner/update_handshake.h"
#include "service/app_update/client_update.h"
#include "service/app_update/update_controller.h"
#include "service/app_update/update_safety.h"
#include "tests/platform/updater/https_test_server.h"
#include "tests/platform/updater/release_fixture.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

using service::app_update::ClientUpdateChannel;
using service::app_update::ClientUpdateRelease;
using service::app_update::UpdateController;
using service::app_update::UpdateSafety;
using service::app_update::UpdateStatus;

// --- The rule of update safety ---------------------------------------------------------------

TEST(UpdateSafetyTest, BlocksOnAnyConditionOrAProtectedRoute) {
  const struct {
    bool broadcast, busy, delivery;
    const char* route;
    bool blocked;
  } cases[] = {
      {false, false, false, "/dashboard", false},
      {false, false, false, "/match", true},
      {false, false, false, "/match?id=42&tab=events", true},
      {false, false, false, "/match-work-space", true},
      {false, false, false, "/broadcastEvents", true},
      {false, false, false, "/matches", false},
      {false, false, false, "/tournament?id=1", false},
      {true, false, false, "/dashboard", true},
      {false, true, false, "/dashboard", true},
      {false, false, true, "/dashboard", true},
      {false, false, false, "", true},
      {false, false, false, "http://[bad", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateSafety::blocks(c.broadcast, c.busy, c.delivery, QString::fromLatin1(c.route)),
              c.blocked)
        << c.route << " " << c.broadcast << c.busy << c.delivery;
  }
  EXPECT_EQ(UpdateSafety::pathFor(QStringLiteral("/match?id=1")), QStringLiteral("/match"));
  EXPECT_EQ(UpdateSafety::pathFor(QStringLiteral("  ")), std::nullopt);
}

class UpdateSafetyStateTest : public ::testing::Test {
 protected:
  UpdateSafetyStateTest() {
    UpdateSafety::resetForTesting();
    UpdateSafety::setRouteReader([this] { return route; });
  }
  ~UpdateSafetyStateTest() override { UpdateSafety::resetForTesting(); }

  std::optional<QString> route = QStringLiteral("/dashboard");
};

TEST_F(UpdateSafetyStateTest, AsksProbesInOrderSkippingFailingOnes) {
  int owner1 = 0, owner2 = 0;
  std::vector<int> asked;
  UpdateSafety::setBusyProbe(&owner1, [&]() -> bool {
    asked.push_back(1);
    throw std::runtime_error("probe broke");
  });
  UpdateSafety::setBusyProbe(&owner2, [&] {
    asked.push_back(2);
    return false;
  });
  EXPECT_FALSE(UpdateSafety::isBusy());
  EXPECT_EQ(asked, (std::vector<int>{1, 2}));
  EXPECT_FALSE(UpdateSafety::blocked());

  UpdateSafety::setBusyProbe(&owner2, [] { return true; });  // replaces, keeps its place
  EXPECT_TRUE(UpdateSafety::isBusy());
  EXPECT_TRUE(UpdateSafety::blocked());
  UpdateSafety::clearBusyProbe(&owner2);
  EXPECT_FALSE(UpdateSafety::isBusy());

  UpdateSafety::setDeliveryPendingProbe([] { return true; });  // line-up drafts waiting
  EXPECT_TRUE(UpdateSafety::blocked());
  EXPECT_FALSE(UpdateSafety::isBusy());
  UpdateSafety::setDeliveryPendingProbe({});
  route.reset();  // the route cannot be read
  EXPECT_TRUE(UpdateSafety::blocked());
}

// --- The release-version comparison and the offer rule ----------------------------------------

TEST(ClientUpdateTest, ComparesReleaseVersions) {
  const struct {
    const char* a;
    const char* b;
    std::optional<int> order;
  } cases[] = {{"1.10.0", "1.9.620", 1},
               {"2.0", "2.0.0.0", 0},
               {"1.2.3", "1.2.4", -1},
               {"1.2.3.4.5", "1.2", std::nullopt},
               {"1.2-beta", "1.2", std::nullopt},
               {"1.9.620+190620", "1.9.620", std::nullopt},
               {"7", "7", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(
        client_update::compareReleaseVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
        c.order)
        << c.a << " vs " << c.b;
  }
  EXPECT_EQ((ClientUpdateRelease{QStringLiteral("1.9.620"), QStringLiteral("190621")}.identity()),
            QStringLiteral("1.9.620+190621"));
}

TEST(ClientUpdateTest, OffersReleasesByChannel) {
  const struct {
    ClientUpdateChannel channel;
    const char* version;
    const char* build;
    bool offered;
  } cases[] = {
      {ClientUpdateChannel::web, "1.9.620", "190621", true},  // same version, higher build
      {ClientUpdateChannel::android, "1.9.620", "190621", true},
      {ClientUpdateChannel::web, "1.9.619", "190700", false},  // lower version, higher build
      {ClientUpdateChannel::android, "1.9.619", "190700", true},
      {ClientUpdateChannel::web, "1.10.0", "1", true},  // higher version, lower build
      {ClientUpdateChannel::android, "1.10.0", "1", false},
      {ClientUpdateChannel::web, "1.9.620", "190620", false},
      {ClientUpdateChannel::web, "1.9.620", "x", false},
      {ClientUpdateChannel::web, "1.9-rc", "190700", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(service::app_update::offersRelease(
                  c.channel, QStringLiteral("1.9.620"), QStringLiteral("190620"),
                  {QString::fromLatin1(c.version), QString::fromLatin1(c.build)}),
              c.offered)
        << c.version << "+" << c.build;
  }
}

TEST(ClientUpdateTest, TheRuntimeHoldsNoReleaseCheckAndTellsListenersOnResume) {
  auto& runtime = service::app_update::ClientUpdateRuntime::instance();
  EXPECT_FALSE(runtime.hasReleaseCheck());
  testsupport::runTask(runtime.start());  // completes at once
  int notified = 0;
  const auto connection = QObject::connect(
      &runtime, &service::app_update::ClientUpdateRuntime::changed, [&notified] { ++notified; });
  runtime.didChangeAppLifecycleState(Qt::ApplicationInactive);
  EXPECT_EQ(notified, 0);
  runtime.didChangeAppLifecycleState(Qt::ApplicationActive);
  EXPECT_EQ(notified, 1);
  QObject::disconnect(connection);
}

// --- The controller against a scripted program side --------------------------------------------

class UpdateControllerTest : public ::testing::Test {
 protected:
  UpdateControllerTest() {
    UpdateSafety::resetForTesting();
    UpdateSafety::setRouteReader([this] { return route; });
    handshake_.setMethodCallHandler(
        [this](const engine::MethodCall& call, const engine::MethodResult& result) {
          if (call.method == QLatin1String("disableAutomaticChecks")) {
            ++disableCalls;
            result.success(disableAnswer);
          } else {
            result.notImplemented();
          }
        });
    library_.setMethodCallHandler(
        [this](const engine::MethodCall& call, const engine::MethodResult& result) {
          if (call.method == QLatin1String("setFeedURL")) {
            feed = call.arguments.toMap().value(QStringLiteral("url")).toString();
          } else if (call.method == QLatin1String("checkForUpdates")) {
            checks.push_back(call.arguments.toMap().value(QStringLiteral("inBackground")).toBool());
          }
          result.success();
        });
  }
  ~UpdateControllerTest() override {
    UpdateController::resetForTesting();
    UpdateSafety::resetForTesting();
  }

  UpdateController& controller() {
    auto& c = UpdateController::registerController(
        bus_.appMessenger(), UpdateController::feedUrlFor(QStringLiteral("https://updates.test/")));
    c.setClockForTesting([this] { return clock; });
    c.setRefusalPresenterForTesting([this](const QString& text) { refusals.push_back(text); });
    return c;
  }

  // Asks "canInstallNow" as the program does.
  std::optional<bool> canInstallNow() {
    std::optional<engine::MethodReply> reply;
    handshake_.invokeMethod(QStringLiteral("canInstallNow"), QVariant(),
                            [&](engine::MethodReply r) { reply = std::move(r); });
    testsupport::waitUntil([&] { return reply.has_value(); });
    if (!reply || !reply->isSuccess()) return std::nullopt;
    return reply->value.toBool();
  }

  engine::ChannelBus bus_;
  engine::MethodChannel handshake_{bus_.platformMessenger(),
                                   QStringLiteral("zelvaro/windows_updater")};
  engine::MethodChannel library_{bus_.platformMessenger(), QStringLiteral("zelvaro/updater")};
  std::optional<QString> route = QStringLiteral("/dashboard");
  QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);
  bool disableAnswer = true;
  int disableCalls = 0;
  QString feed;
  std::vector<bool> checks;
  std::vector<QString> refusals;
};

TEST_F(UpdateControllerTest, FeedAddressComesFromTheBaseAddress) {
  EXPECT_EQ(UpdateController::feedUrlFor(QStringLiteral("https://updates.test/")),
            QUrl(QStringLiteral("https://updates.test/updates/windows/appcast.xml")));
  EXPECT_EQ(UpdateController::feedUrlFor(QStringLiteral("https://h.test/base")),
            QUrl(QStringLiteral("https://h.test/base/updates/windows/appcast.xml")));
  EXPECT_FALSE(UpdateController::feedUrlFor(QStringLiteral("http://h.test")));
  EXPECT_FALSE(UpdateController::feedUrlFor(QString()));
  EXPECT_FALSE(UpdateController::feedUrlFor(QStringLiteral("https://h.test/?q=1")));
}

TEST_F(UpdateControllerTest, MirrorsTheLibrarysEvents) {
  auto& c = controller();
  EXPECT_EQ(&UpdateController::registerController(bus_.appMessenger()), &c);
  const auto event = [](const char* type, QVariantMap more = {}) {
    more.insert(QStringLiteral("type"), QString::fromLatin1(type));
    return QVariant(more);
  };
  c.handleLibraryEvent(event("checking-for-update"));
  EXPECT_EQ(c.status.value(), UpdateStatus::checking);
  c.handleLibraryEvent(event("update-available", {{QStringLiteral("version"), "2.0.0"},
                                                  {QStringLiteral("displayVersion"), ""}}));
  EXPECT_EQ(c.status.value(), UpdateStatus::available);
  EXPECT_EQ(c.availableVersion.value(), QStringLiteral("2.0.0"));
  c.handleLibraryEvent(event("download-progress",
                             {{QStringLiteral("received"), 456}, {QStringLiteral("total"), 1000}}));
  EXPECT_EQ(c.status.value(), UpdateStatus::downloading);
  EXPECT_EQ(c.downloadPercent(), 46);
  c.handleLibraryEvent(event("download-progress",
                             {{QStringLiteral("received"), 456}, {QStringLiteral("total"), 0}}));
  EXPECT_EQ(c.downloadProgress.value(), -1.0);
  EXPECT_EQ(c.downloadPercent(), std::nullopt);
  c.handleLibraryEvent(event("update-downloaded"));
  EXPECT_EQ(c.status.value(), UpdateStatus::readyToInstall);
  EXPECT_EQ(c.downloadPercent(), 100);
  c.handleLibraryEvent(
      event("download-progress", {{QStringLiteral("received"), 1}, {QStringLiteral("total"), 2}}));
  EXPECT_EQ(c.status.value(), UpdateStatus::readyToInstall);
  c.handleLibraryEvent(event("error"));
  EXPECT_EQ(c.status.value(), UpdateStatus::error);
  EXPECT_EQ(c.lastError.value(), QStringLiteral("update error"));
  EXPECT_EQ(c.downloadPercent(), std::nullopt);
  c.handleLibraryEvent(event("update-not-available"));
  EXPECT_EQ(c.status.value(), UpdateStatus::idle);
}

TEST_F(UpdateControllerTest, StartsOnceAndChecksHourlyOrTenMinutesAfterAFailure) {
  auto& c = controller();
  testsupport::runTask(c.ensureStarted());
  testsupport::runTask(c.ensureStarted());
  EXPECT_EQ(checks, std::vector<bool>{true});
  EXPECT_EQ(disableCalls, 1);
  EXPECT_EQ(feed, QStringLiteral("https://updates.test/updates/windows/appcast.xml"));
  EXPECT_EQ(c.nextCheckAt(), clock.addSecs(3600));

  clock = clock.addSecs(3599);
  testsupport::runTask(c.checkScheduled());
  EXPECT_EQ(checks.size(), 1u);
  clock = clock.addSecs(1);
  testsupport::runTask(c.checkScheduled());
  EXPECT_EQ(checks.size(), 2u);

  // While a live match page is open, scheduled checks are skipped.
  route = QStringLiteral("/match?id=7");
  clock = clock.addSecs(7200);
  testsupport::runTask(c.checkScheduled());
  EXPECT_EQ(checks.size(), 2u);
}

TEST_F(UpdateControllerTest, AFailedHandShakeLeavesTheFeedUnsetAndRetriesLater) {
  disableAnswer = false;
  auto& c = controller();
  testsupport::runTask(c.checkScheduled());
  EXPECT_TRUE(checks.empty());
  EXPECT_TRUE(feed.isEmpty());
  EXPECT_FALSE(c.windowsPrepared());
  EXPECT_EQ(c.nextCheckAt(), clock.addSecs(600));

  disableAnswer = true;
  clock = clock.addSecs(600);
  testsupport::runTask(c.checkScheduled());
  EXPECT_EQ(checks, std::vector<bool>{true});
  EXPECT_EQ(disableCalls, 2);
}

TEST_F(UpdateControllerTest, AnswersTheInstallQuestionFromUpdateSafety) {
  auto& c = controller();
  testsupport::runTask(c.checkInteractive());
  EXPECT_EQ(checks, std::vector<bool>{false});
  EXPECT_EQ(canInstallNow(), true);

  int matchPage = 0;
  UpdateSafety::setBusyProbe(&matchPage, [] { return true; });  // a live match
  EXPECT_EQ(canInstallNow(), false);
  // The chip's check only says why.
  testsupport::runTask(c.checkNow());
  EXPECT_EQ(checks.size(), 1u);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0],
            QStringLiteral("The update will install after the broadcast and live match are over"));
  UpdateSafety::clearBusyProbe(&matchPage);

  route = QStringLiteral("/match");
  EXPECT_EQ(canInstallNow(), false);
  route = QStringLiteral("/dashboard");
  EXPECT_EQ(canInstallNow(), true);
}

// --- Everything together: program, library and application over one bus ----------------------

class RecordingRestarter final : public updater::Restarter {
 public:
  void restart(const QString& program) override { programs.push_back(program); }
  std::vector<QString> programs;
};

// Hands the hand-shake's questions to it on the UI thread, as the program's window does.
class QuestionTarget final : public QObject {
 public:
  explicit QuestionTarget(runner::UpdateHandshake& handshake) : handshake_(handshake) {}
  bool event(QEvent* event) override {
    return handshake_.handleEvent(event) || QObject::event(event);
  }

 private:
  runner::UpdateHandshake& handshake_;
};

TEST(UpdateEndToEndTest, InstallsOnlyAfterTheLiveMatchIsOver) {
  UpdateSafety::resetForTesting();
  QString currentRoute = QStringLiteral("/dashboard");
  UpdateSafety::setRouteReader([&] { return std::optional<QString>(currentRoute); });

  const auto certificate = updatertest::TestCertificate::generate();
  updatertest::ScopedTrust trust(certificate.certificate);
  updatertest::HttpsTestServer server(certificate);
  const updatertest::SigningKey key;
  QTemporaryDir root;
  const QString install = root.filePath(QStringLiteral("app"));
  updatertest::writeFiles(install, {{QStringLiteral("program"), "old"}});
  const QByteArray archive = updatertest::makeArchive({{QStringLiteral("program"), "new"}});
  server.serve(QStringLiteral("/updates/windows/appcast.xml"),
               {updatertest::appcastFor(QStringLiteral("3.1"), server.baseUrl() + "/r.tar.gz",
                                        key.sign(archive), archive.size()),
                "application/xml", std::nullopt});
  server.serve(QStringLiteral("/r.tar.gz"), {archive, "application/octet-stream", std::nullopt});

  engine::ChannelBus bus;
  updater::SelfUpdaterSettings settings;
  settings.publicKeyBase64 = key.publicKeyBase64();
  settings.installDir = install;
  settings.programName = QStringLiteral("program");
  settings.installedVersion = QStringLiteral("3.0.9+1");
  settings.installRetryInterval = std::chrono::milliseconds(50);
  auto restarter = std::make_shared<RecordingRestarter>();
  updater::SelfUpdater library(settings, restarter);
  updater::setLoadedUpdateLibrary(&library);
  updater::UpdaterPlugin plugin(bus.platformMessenger(), &library);
  runner::UpdateHandshake handshake;
  QuestionTarget target(handshake);
  handshake.registerWith(bus.platformMessenger(), &target);

  struct Cleanup {
    ~Cleanup() {
      UpdateController::resetForTesting();
      updater::setLoadedUpdateLibrary(nullptr);
      UpdateSafety::resetForTesting();
    }
  } cleanup;
  auto& controller = UpdateController::registerController(
      bus.appMessenger(), UpdateController::feedUrlFor(server.baseUrl()));
  std::vector<QString> refusals;
  controller.setRefusalPresenterForTesting([&](const QString& text) { refusals.push_back(text); });
  int matchPage = 0;
  UpdateSafety::setBusyProbe(&matchPage, [] { return true; });
  // A check already under way when the match goes live.
  testsupport::runTask(controller.checkInteractive());
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_EQ(library.automaticCheckForUpdates(), true);  // not prepared: the refusal came first

  UpdateSafety::clearBusyProbe(&matchPage);
  testsupport::runTask(controller.checkInteractive());
  EXPECT_FALSE(library.automaticCheckForUpdates());
  // The download arrives while the match page is open again: the program may not shut down.
  currentRoute = QStringLiteral("/match?id=5");
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return controller.status.value() == UpdateStatus::readyToInstall; },
      std::chrono::seconds(20)))
      << controller.lastError.value().toStdString();
  testsupport::spinFor(std::chrono::milliseconds(300));
  EXPECT_EQ(updatertest::readFileText(install + "/program"), "old");
  EXPECT_TRUE(restarter->programs.empty());
  EXPECT_TRUE(library.hasPendingInstall());

  currentRoute = QStringLiteral("/dashboard");
  ASSERT_TRUE(testsupport::waitUntil([&] { return !restarter->programs.empty(); },
                                     std::chrono::seconds(20)));
  EXPECT_EQ(updatertest::readFileText(install + "/program"), "new");
  EXPECT_EQ(controller.availableVersion.value(), QStringLiteral("3.1 (test)"));
}

}  // namespace
