#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include "backend/local_backend.h"
#include "data_framework/settings/zym_user_settings_controller.h"
#include "model/messenger/messenger_settings.h"
#include "model/user_settings.h"

#include <gtest/gtest.h>

namespace {

const QString kUser = QStringLiteral("ab0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33");

struct Session {
  std::optional<QString> userId;
  bool signedIn = true;
  model::MessengerSession source() const {
    return {[this] { return userId; }, [this] { return signedIn; }};
  }
};

class MessengerSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    provider = testsupport::providerFor(server);
    testsupport::registerTypes<model::UserSettings>(provider);
  }
  void TearDown() override { model::setMessengerBuildSettings({}); }

  std::shared_ptr<model::MessengerSettingsController> controller(const QString& allowList,
                                                                 const Session& session) {
    model::setMessengerBuildSettings({{}, allowList});
    auto made = std::make_shared<model::MessengerSettingsController>(session.source());
    made->start();
    return made;
  }

  testsupport::ScopedDataContext context;
  backend::LocalBackend server;
  std::shared_ptr<zym::ZymDataProvider> provider;
};

TEST_F(MessengerSwitch, AllowListAndSessionDecideAccess) {
  EXPECT_EQ(model::parseMessengerAllowList(
                QStringLiteral(" %1 ,, 00000000-0000-0000-0000-000000000000").arg(kUser.toUpper())),
            QSet<QString>{kUser});
  const struct {
    QString allowList;
    std::optional<QString> userId;
    bool signedIn;
    bool access;
  } cases[] = {
      {kUser.toUpper(), kUser, true, true},
      {kUser, QStringLiteral(" ") + kUser.toUpper() + " ", true, true},
      {"*", QStringLiteral("c10c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33"), true, true},
      {"*", kUser, false, false},
      {"*", std::nullopt, true, false},  // no user controller: the neutral answer
      {"*", QStringLiteral("00000000-0000-0000-0000-000000000000"), true, false},
      {"", kUser, true, false},
  };
  for (const auto& c : cases) {
    Session session{c.userId, c.signedIn};
    const auto settings = controller(c.allowList, session);
    EXPECT_EQ(settings->hasAccessRights(), c.access) << c.allowList.toStdString();
    EXPECT_EQ(settings->isAvailable(), c.access);
  }
  // Nothing installed at all: no access and no crash.
  model::setMessengerBuildSettings({{}, "*"});
  model::MessengerSettingsController bare;
  EXPECT_FALSE(bare.hasAccessRights());
  EXPECT_FALSE(bare.isAvailable());
}

TEST_F(MessengerSwitch, TheUsersSwitchIsStoredAndReadBack) {
  server.putRecord("UserSettings", {{"name", "userAcc_messenger_enabled"}, {"settings", "TRUE"}});
  auto userSettings = std::make_shared<zym::ZymUserSettingsController>(
      zym::ZymItemType::of<model::UserSettings>(),
      zym::ZymDataControllerOptions{.requestOnInit = false});
  userSettings->start();
  zym::ZymFavoritesStore::setApplicationStore(userSettings);
  testsupport::runTask(userSettings->refreshData());

  Session session{kUser, true};
  const auto settings = controller(kUser, session);
  int changes = 0;
  QObject::connect(settings.get(), &model::MessengerSettingsController::changed,
                   [&] { ++changes; });
  EXPECT_EQ(settings->enabledOverride(), std::nullopt);  // "TRUE" is no override
  EXPECT_TRUE(settings->isAvailable());

  testsupport::runTask(settings->setEnabled(false));
  EXPECT_EQ(settings->enabledOverride(), false);
  EXPECT_FALSE(settings->isAvailable());
  EXPECT_GE(changes, 2);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !userSettings->isPostingSettings(); }));
  bool stored = false;
  for (const auto& record : server.records("UserSettings")) {
    stored |= record.value("settings", "") == "false";
  }
  EXPECT_TRUE(stored);

  // Switched on but not allowed: still no messenger.
  Session stranger{QStringLiteral("d10c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33"), true};
  const auto other = controller(kUser, stranger);
  testsupport::runTask(other->setEnabled(true));
  EXPECT_TRUE(other->isEnabled());
  EXPECT_FALSE(other->isAvailable());
}

}  // namespace
