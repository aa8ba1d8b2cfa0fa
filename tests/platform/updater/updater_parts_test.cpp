#include "platform/updater/appcast.h"
#include "platform/updater/release_version.h"
#include "platform/updater/update_installer.h"
#include "platform/updater/update_signature.h"
#include "tests/platform/updater/release_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <limits>

namespace {

using updater::AppcastError;
using updater::compareReleaseVersions;
using updater::parseAppcast;

struct VersionCase {
  const char* a;
  const char* b;
  std::optional<int> order;
};

TEST(ReleaseVersionTest, ComparesDottedReleaseVersions) {
  const VersionCase cases[] = {
      {"1.10.0", "1.9.620", 1},
      {"1.9.620", "1.10.0", -1},
      {"2.0", "2.0.0.0", 0},
      {"1.2", "1.2.0", 0},
      {"1.2.3.4", "1.2.3.5", -1},
      {"0.0", "0.0.1", -1},
      {"1.2.3.4.5", "1.2", std::nullopt},
      {"1.2-beta", "1.2", std::nullopt},
      {"1.9.620+190620", "1.9.620", std::nullopt},
      {"7", "7.0", std::nullopt},
      {"1..2", "1.2", std::nullopt},
      {"1.2", "", std::nullopt},
      {" 1.2", "1.2", std::nullopt},
      {"1.-2", "1.2", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareReleaseVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order)
        << c.a << " vs " << c.b;
  }
}

TEST(AppcastTest, ReadsReleasesWhateverTheNamespacePrefix) {
  const QByteArray feed = updatertest::appcastFor(
      QStringLiteral("1.4.2"), QStringLiteral("https://example.test/r.tar.gz"), "c2ln", 1234);
  const auto items = parseAppcast(feed);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].version, QStringLiteral("0.9.0"));  // from the element
  EXPECT_TRUE(items[0].signature.isEmpty());
  EXPECT_EQ(items[1].version, QStringLiteral("1.4.2"));
  EXPECT_EQ(items[1].displayVersion, QStringLiteral("1.4.2 (test)"));
  EXPECT_EQ(items[1].url, QUrl(QStringLiteral("https://example.test/r.tar.gz")));
  EXPECT_EQ(items[1].length, 1234);
  EXPECT_EQ(items[1].signature, QByteArray("c2ln"));
  EXPECT_EQ(items[1].title, QStringLiteral("Version 1.4.2"));

  const auto newest = updater::newestUpdate(items, QStringLiteral("1.4.1+57"));
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->version, QStringLiteral("1.4.2"));
  EXPECT_FALSE(updater::newestUpdate(items, QStringLiteral("1.4.2+99")));
  EXPECT_FALSE(updater::newestUpdate(items, QStringLiteral("2.0")));
}

TEST(AppcastTest, RefusesFeedsBeyondItsLimits) {
  QByteArray deep = "<rss>";
  for (int i = 0; i < updater::kMaxAppcastDepth + 1; ++i) deep += "<a>";
  for (int i = 0; i < updater::kMaxAppcastDepth + 1; ++i) deep += "</a>";
  deep += "</rss>";
  QByteArray many = "<rss><channel>";
  for (int i = 0; i <= updater::kMaxAppcastItems; ++i) {
    many += "<item><enclosure url=\"https://x.test/a\" version=\"1.0\"/></item>";
  }
  many += "</channel></rss>";
  const QByteArray cases[] = {
      deep,
      many,
      QByteArray("<rss><channel><item><enclosure url=\"https://x.test/a\"/>"),  // unclosed
      QByteArray("<!DOCTYPE rss [<!ENTITY a \"b\">]><rss>&a;</rss>"),
      QByteArray("<rss><item><enclosure url=\"not a url\"/></item></rss>"),
      QByteArray(updater::kMaxAppcastBytes + 1, ' '),
      QByteArray("<rss><item><item></item></item></rss>"),
  };
  for (const auto& feed : cases) {
    EXPECT_THROW((void)parseAppcast(feed), AppcastError) << feed.left(80).toStdString();
  }
}

TEST(UpdateSignatureTest, VerifiesOnlyTheSignedBytesWithTheRightKey) {
  const updatertest::SigningKey key;
  const updatertest::SigningKey otherKey;
  const QByteArray data("release bytes");
  const QByteArray signature = key.sign(data);
  const auto publicKey = updater::decodeUpdatePublicKey(key.publicKeyBase64());
  ASSERT_TRUE(publicKey);
  const auto otherPublic = updater::decodeUpdatePublicKey(otherKey.publicKeyBase64());

  EXPECT_TRUE(updater::verifyUpdateSignature(data, signature, *publicKey));
  EXPECT_FALSE(updater::verifyUpdateSignature(data + "!", signature, *publicKey));
  EXPECT_FALSE(updater::verifyUpdateSignature(data.left(5), signature, *publicKey));
  EXPECT_FALSE(updater::verifyUpdateSignature(data, signature, *otherPublic));
  EXPECT_FALSE(updater::verifyUpdateSignature(data, QByteArray(), *publicKey));
  EXPECT_FALSE(updater::verifyUpdateSignature(data, "not base64 !", *publicKey));
  EXPECT_FALSE(updater::verifyUpdateSignature(data, signature.left(20), *publicKey));

  EXPECT_FALSE(updater::decodeUpdatePublicKey("c2hvcnQ="));
  EXPECT_FALSE(updater::decodeUpdatePublicKey(""));
  EXPECT_FALSE(updater::decodeUpdatePublicKey(key.publicKeyBase64() + "$"));
}

TEST(UpdateInstallerTest, RefusesMembersOutsideTheFolder) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {{"program", true}, {"./data/app.so", true}, {"./", true}, {"/etc/passwd", false},
               {"../x", false},   {"data/../../x", false}, {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(updater::UpdateInstaller::isSafeMemberName(QString::fromLatin1(c.name)), c.safe)
        << c.name;
  }
}

TEST(UpdateInstallerTest, StagesBesideTheInstallFolderAndSwapsItIn) {
  QTemporaryDir root;
  const QString install = root.filePath(QStringLiteral("app"));
  updatertest::writeFiles(
      install, {{QStringLiteral("program"), "old"}, {QStringLiteral("data/old_only"), "old"}});
  const QString archive = root.filePath(QStringLiteral("r.tar.gz"));
  updatertest::writeFiles(root.path(),
                          {{QStringLiteral("r.tar.gz"),
                            updatertest::makeArchive({{QStringLiteral("program"), "new"},
                                                      {QStringLiteral("data/app.so"), "lib"}})}});
  const updater::UpdateInstaller installer(install, QStringLiteral("program"));
  const QString staged = installer.stage(archive);
  EXPECT_EQ(QFileInfo(staged).absolutePath(), root.path());
  EXPECT_EQ(updatertest::readFileText(install + QStringLiteral("/program")), "old");

  installer.swapIn(staged);
  EXPECT_EQ(updatertest::readFileText(install + QStringLiteral("/program")), "new");
  EXPECT_EQ(updatertest::readFileText(install + QStringLiteral("/data/app.so")), "lib");
  EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("/data/old_only")));
  EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("app"), QStringLiteral("r.tar.gz")}));
}

TEST(UpdateInstallerTest, LeavesNothingBehindForArchivesItRefuses) {
  QTemporaryDir root;
  const QString install = root.filePath(QStringLiteral("app"));
  updatertest::writeFiles(install, {{QStringLiteral("program"), "old"}});
  const QByteArray cases[] = {
      updatertest::makeArchive({{QStringLiteral("other"), "x"}}),  // no program
      QByteArray("this is no archive"),
      updatertest::makeArchive({{QStringLiteral("program"), "x"}},
                               {QStringLiteral("--transform=s,^\\./,../,")}),
  };
  for (const auto& bytes : cases) {
    updatertest::writeFiles(root.path(), {{QStringLiteral("r.tar.gz"), bytes}});
    const updater::UpdateInstaller installer(install, QStringLiteral("program"));
    EXPECT_THROW((void)installer.stage(root.filePath(QStringLiteral("r.tar.gz"))),
                 updater::UpdateInstallError);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("app"), QStringLiteral("r.tar.gz")}));
    EXPECT_EQ(updatertest::readFileText(install + QStringLiteral("/program")), "old");
  }
}

}  // namespace

namespace {

TEST(RestartWaitTest, WaitsOnlyForAProcessThatStillRuns) {
  // The process that started us has ended (no such process): no wait.
  EXPECT_TRUE(
      updater::waitForProcessEnd(std::numeric_limits<int>::max() - 1, std::chrono::seconds(5)));
  // It still runs (this very process): given up after the limit.
  EXPECT_FALSE(updater::waitForProcessEnd(QCoreApplication::applicationPid(),
                                          std::chrono::milliseconds(100)));

  qputenv(updater::kRestartAfterVariable, "not a pid");
  updater::waitForPredecessor(std::chrono::milliseconds(100));
  EXPECT_FALSE(qEnvironmentVariableIsSet(updater::kRestartAfterVariable));
}

}  // namespace
