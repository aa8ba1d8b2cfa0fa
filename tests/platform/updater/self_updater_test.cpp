#include "platform/updater/self_updater.h"
#include "platform/runtime/fire_and_forget.h"
#include "platform/updater/update_installer.h"
#include "tests/platform/updater/https_test_server.h"
#include "tests/platform/updater/release_fixture.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <vector>

namespace {

using updater::UpdateEvent;
using updatertest::readFileText;

class RecordingRestarter final : public updater::Restarter {
 public:
  void restart(const QString& program) override { programs.push_back(program); }
  std::vector<QString> programs;
};

const QString kFeedPath = QStringLiteral("/updates/windows/appcast.xml");
const QString kArchivePath = QStringLiteral("/downloads/release-2.0.0.tar.gz");

class SelfUpdaterTest : public ::testing::Test {
 protected:
  SelfUpdaterTest()
      : certificate_(updatertest::TestCertificate::generate()),
        trust_(certificate_.certificate),
        server_(certificate_) {
    install_ = root_.filePath(QStringLiteral("app"));
    updatertest::writeFiles(install_, {{QStringLiteral("program"), "old program"},
                                       {QStringLiteral("data/app.so"), "old app"}});
    archive_ = updatertest::makeArchive(
        {{QStringLiteral("program"), "new program"}, {QStringLiteral("data/app.so"), "new app"}});
  }

  // Serves the archive (as given) under a feed signed over `signedBytes` with `key`.
  void offer(const QByteArray& served, const QByteArray& signature,
             std::optional<qsizetype> truncateAt = std::nullopt,
             std::optional<qsizetype> announced = std::nullopt) {
    server_.serve(kFeedPath, {updatertest::appcastFor(QStringLiteral("2.0.0"),
                                                      server_.baseUrl() + kArchivePath, signature,
                                                      announced.value_or(served.size())),
                              "application/xml", std::nullopt});
    server_.serve(kArchivePath, {served, "application/octet-stream", truncateAt});
  }

  std::unique_ptr<updater::SelfUpdater> makeUpdater(const QByteArray& publicKeyBase64) {
    updater::SelfUpdaterSettings settings;
    settings.feedUrl = QUrl(server_.baseUrl() + kFeedPath);
    settings.publicKeyBase64 = publicKeyBase64;
    settings.installDir = install_;
    settings.programName = QStringLiteral("program");
    settings.installedVersion = QStringLiteral("1.0.0+12");
    settings.installRetryInterval = std::chrono::milliseconds(50);
    auto updater = std::make_unique<updater::SelfUpdater>(settings, restarter_);
    QObject::connect(updater.get(), &updater::SelfUpdater::updateEvent, updater.get(),
                     [this](const UpdateEvent& event) { events_.push_back(event); });
    return updater;
  }

  [[nodiscard]] bool sawEvent(UpdateEvent::Kind kind) const {
    return std::any_of(events_.begin(), events_.end(),
                       [kind](const UpdateEvent& e) { return e.kind == kind; });
  }

  [[nodiscard]] QString errorMessage() const {
    for (const auto& e : events_) {
      if (e.kind == UpdateEvent::Kind::error) return e.message;
    }
    return {};
  }

  // `settled`: no install attempt runs, so nothing but the program may lie beside it.
  void expectOldProgramUntouched(bool settled = true) const {
    EXPECT_EQ(readFileText(install_ + QStringLiteral("/program")), "old program");
    EXPECT_EQ(readFileText(install_ + QStringLiteral("/data/app.so")), "old app");
    if (settled) {
      EXPECT_EQ(
          QDir(root_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
          QStringList{QStringLiteral("app")});
    }
    EXPECT_TRUE(restarter_->programs.empty());
  }

  updatertest::TestCertificate certificate_;
  updatertest::ScopedTrust trust_;
  updatertest::HttpsTestServer server_;
  updatertest::SigningKey key_;
  QTemporaryDir root_;
  QString install_;
  QByteArray archive_;
  std::shared_ptr<RecordingRestarter> restarter_ = std::make_shared<RecordingRestarter>();
  std::vector<UpdateEvent> events_;
};

TEST_F(SelfUpdaterTest, InstallsASignedReleaseAndRestarts) {
  offer(archive_, key_.sign(archive_));
  auto updater = makeUpdater(key_.publicKeyBase64());
  std::atomic<int> questions{0};
  updater->setCanShutdownCallback([&questions] {
    ++questions;
    return 1;
  });
  runtime::fireAndForget(updater->check());
  ASSERT_TRUE(testsupport::waitUntil([&] { return !restarter_->programs.empty(); },
                                     std::chrono::seconds(20)))
      << errorMessage().toStdString();

  EXPECT_EQ(questions.load(), 1);
  EXPECT_EQ(restarter_->programs.front(), install_ + QStringLiteral("/program"));
  EXPECT_EQ(readFileText(install_ + QStringLiteral("/program")), "new program");
  EXPECT_EQ(readFileText(install_ + QStringLiteral("/data/app.so")), "new app");
  // The old program is gone once the swap succeeded; nothing else is left beside it.
  EXPECT_EQ(QDir(root_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("app")});
  std::vector<UpdateEvent::Kind> kinds;
  for (const auto& e : events_) {
    if (e.kind != UpdateEvent::Kind::downloadProgress) kinds.push_back(e.kind);
  }
  EXPECT_EQ(kinds,
            (std::vector<UpdateEvent::Kind>{
                UpdateEvent::Kind::checkingForUpdate, UpdateEvent::Kind::updateAvailable,
                UpdateEvent::Kind::updateDownloaded, UpdateEvent::Kind::beforeQuitForUpdate}));
  EXPECT_EQ(events_[1].version, QStringLiteral("2.0.0"));
  EXPECT_EQ(events_[1].displayVersion, QStringLiteral("2.0.0 (test)"));
  EXPECT_TRUE(sawEvent(UpdateEvent::Kind::downloadProgress));
  EXPECT_EQ(readFileText(install_ + QStringLiteral("/.release-version")), "2.0.0");

  // Started again: even if the new program reported the old version, 2.0.0 counts as installed
  // and is not offered again.
  updater.reset();
  events_.clear();
  auto restarted = makeUpdater(key_.publicKeyBase64());
  runtime::fireAndForget(restarted->check());
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return sawEvent(UpdateEvent::Kind::updateNotAvailable); }, std::chrono::seconds(20)));
  EXPECT_EQ(server_.requestCount(kArchivePath), 1);
}

struct RefusalCase {
  const char* name;
  // What is served and how it is signed.
  enum class Fault { tampered, wrongKey, truncated, oversized, unsigned_, noKeySet } fault;
  const char* expectedError;
};

class SelfUpdaterRefusalTest : public SelfUpdaterTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SelfUpdaterRefusalTest, RefusesAndLeavesTheProgramAsItWas) {
  using Fault = RefusalCase::Fault;
  const auto fault = GetParam().fault;
  QByteArray served = archive_;
  QByteArray signature = key_.sign(archive_);
  QByteArray publicKey = key_.publicKeyBase64();
  std::optional<qsizetype> truncateAt;
  std::optional<qsizetype> announced;
  switch (fault) {
    case Fault::tampered:
      served[served.size() / 2] = static_cast<char>(served[served.size() / 2] ^ 0x20);
      break;
    case Fault::wrongKey:
      publicKey = updatertest::SigningKey().publicKeyBase64();
      break;
    case Fault::truncated:
      truncateAt = served.size() / 2;
      break;
    case Fault::oversized:
      // Larger than the feed announced: the download stops at the announced size.
      announced = served.size();
      served += QByteArray(64 * 1024, '\0');
      break;
    case Fault::unsigned_:
      signature.clear();
      break;
    case Fault::noKeySet:
      publicKey.clear();
      break;
  }
  offer(served, signature, truncateAt, announced);
  auto updater = makeUpdater(publicKey);
  std::atomic<int> questions{0};
  updater->setCanShutdownCallback([&questions] {
    ++questions;
    return 1;
  });
  runtime::fireAndForget(updater->check());
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return !updater->checking(); }, std::chrono::seconds(20)));
  testsupport::spinFor(std::chrono::milliseconds(100));

  EXPECT_TRUE(errorMessage().contains(QLatin1String(GetParam().expectedError)))
      << errorMessage().toStdString();
  EXPECT_FALSE(sawEvent(UpdateEvent::Kind::updateDownloaded));
  EXPECT_FALSE(updater->hasPendingInstall());
  EXPECT_EQ(questions.load(), 0);
  expectOldProgramUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SelfUpdaterRefusalTest,
    ::testing::Values(
        RefusalCase{"tampered", RefusalCase::Fault::tampered, "signature does not verify"},
        RefusalCase{"wrongKey", RefusalCase::Fault::wrongKey, "signature does not verify"},
        RefusalCase{"truncated", RefusalCase::Fault::truncated, "ended after"},
        RefusalCase{"oversized", RefusalCase::Fault::oversized, "larger than"},
        RefusalCase{"unsigned", RefusalCase::Fault::unsigned_, "not signed"},
        RefusalCase{"noKeySet", RefusalCase::Fault::noKeySet, "no valid update key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelfUpdaterTest, WaitsWhileTheApplicationSaysNoAndInstallsOnceItMay) {
  offer(archive_, key_.sign(archive_));
  auto updater = makeUpdater(key_.publicKeyBase64());
  std::atomic<bool> liveMatch{true};
  std::atomic<int> questions{0};
  updater->setCanShutdownCallback([&] {
    ++questions;
    return liveMatch.load() ? 0 : 1;
  });
  runtime::fireAndForget(updater->check());
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return questions.load() >= 3; }, std::chrono::seconds(20)));
  // Asked again and again, refused every time: nothing was touched.
  EXPECT_TRUE(updater->hasPendingInstall());
  expectOldProgramUntouched(false);

  liveMatch = false;
  ASSERT_TRUE(testsupport::waitUntil([&] { return !restarter_->programs.empty(); },
                                     std::chrono::seconds(20)));
  EXPECT_EQ(readFileText(install_ + QStringLiteral("/program")), "new program");
  EXPECT_FALSE(updater->hasPendingInstall());
  // Downloaded once, however often it asked.
  EXPECT_EQ(server_.requestCount(kArchivePath), 1);
}

TEST_F(SelfUpdaterTest, ReportsNoUpdateWhenTheFeedOffersNothingNewer) {
  // The installed release and an older one: nothing offered, nothing downloaded.
  server_.serve(kFeedPath, {updatertest::appcastFor(QStringLiteral("1.0.0"),
                                                    server_.baseUrl() + kArchivePath, "", 1),
                            "application/xml", std::nullopt});
  auto updater = makeUpdater(key_.publicKeyBase64());
  runtime::fireAndForget(updater->check());
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return sawEvent(UpdateEvent::Kind::updateNotAvailable); }, std::chrono::seconds(20)));
  EXPECT_FALSE(sawEvent(UpdateEvent::Kind::error));
  EXPECT_FALSE(sawEvent(UpdateEvent::Kind::updateAvailable));
  EXPECT_EQ(server_.requestCount(kArchivePath), 0);
}

TEST(UpdateEventTest, TravelsAsAMapAndBack) {
  UpdateEvent progress(UpdateEvent::Kind::downloadProgress);
  progress.received = 5;
  progress.total = 10;
  const auto back = updater::updateEventFromVariant(updater::updateEventToVariant(progress));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, UpdateEvent::Kind::downloadProgress);
  EXPECT_EQ(back->received, 5);
  EXPECT_EQ(back->total, 10);
  EXPECT_EQ(updater::updateEventToVariant(progress).value(QStringLiteral("type")).toString(),
            QStringLiteral("download-progress"));
  EXPECT_FALSE(updater::updateEventFromVariant(QVariantMap{{QStringLiteral("type"), "x"}}));
}

}  // namespace
