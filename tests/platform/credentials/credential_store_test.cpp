#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/credentials/keychain_credential_store.h"
#include "platform/credentials/memory_credential_store.h"
#include "tests/support/event_loop.h"

using credentials::CredentialError;
using credentials::CredentialStore;
using credentials::KeychainCredentialStore;
using credentials::MemoryCredentialStore;
using testsupport::runTask;

namespace {

TEST(MemoryCredentialStoreTest, WritesReadsAndRemovesTextsByKey) {
  MemoryCredentialStore store;
  EXPECT_EQ(runTask(store.read("marnetto_SERVER_URL_main")), std::nullopt);
  runTask(store.write("marnetto_SERVER_URL_main", "token-1"));
  runTask(store.write("marnetto_SERVER_URL_main", "token-2"));
  runTask(store.write("marnetto_SERVER_URL_test", ""));
  EXPECT_EQ(runTask(store.read("marnetto_SERVER_URL_main")), "token-2");
  // An empty text is a stored value, not an absent one.
  EXPECT_EQ(runTask(store.read("marnetto_SERVER_URL_test")), "");
  runTask(store.remove("marnetto_SERVER_URL_main"));
  runTask(store.remove("never-written"));
  EXPECT_EQ(runTask(store.read("marnetto_SERVER_URL_main")), std::nullopt);
}

TEST(MemoryCredentialStoreTest, ALockedStoreFailsEveryCall) {
  MemoryCredentialStore store;
  store.setRefusing(true);
  EXPECT_THROW(runTask(store.write("k", "v")), CredentialError);
  EXPECT_THROW((void)runTask(store.read("k")), CredentialError);
  EXPECT_THROW(runTask(store.remove("k")), CredentialError);
}

TEST(CredentialStoreTest, TheProcessWideStoreCanBeReplacedForTests) {
  auto memory = std::make_shared<MemoryCredentialStore>();
  CredentialStore::install(memory);
  EXPECT_EQ(CredentialStore::current(), memory);
  CredentialStore::install(nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<KeychainCredentialStore>(CredentialStore::current()),
            nullptr);
}

// Without a reachable keychain a secret must not land anywhere in plain text: the write
// fails, and nothing under the user's folders holds the secret.
TEST(KeychainCredentialStoreTest, WithoutAKeychainWritesFailInsteadOfFallingBackToAFile) {
  QTemporaryDir home;
  setenv("HOME", home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit().constData(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelvaro-test-bus", 1);

  KeychainCredentialStore store("zelvaro-test");
  const QByteArray secret = "secret-token-5f2a";
  EXPECT_THROW(runTask(store.write("marnetto_SERVER_URL_main", secret), std::chrono::seconds(20)),
               CredentialError);
  EXPECT_THROW((void)runTask(store.read("marnetto_SERVER_URL_main"), std::chrono::seconds(20)),
               CredentialError);

  QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(secret)) << file.fileName().toStdString();
  }
}

}  // namespace
