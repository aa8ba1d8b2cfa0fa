#include "tests/model/generated/registered_model.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"

#include "backend/local_backend.h"
#include "data_framework/settings/zym_user_settings_controller.h"
#include "model/enums/e_access_rights.h"
#include "model/user_setting.h"
#include "model/user_settings.h"
#include "platform/reactive/completer.h"
#include "tests/model/generated/served_model.h"

namespace {

using json = nlohmann::ordered_json;

class UserSettingsAccess : public modeltest::ServedModel {
 protected:
  void TearDown() override { model::setUserSettingsReadyGate({}); }

  // The user's settings as the central controller leaves them after the first load.
  std::shared_ptr<zym::ZymUserSettingsController> loadSettings() {
    auto settings = std::make_shared<zym::ZymUserSettingsController>(
        zym::ZymItemType::of<model::UserSettings>(),
        zym::ZymDataControllerOptions{.requestOnInit = false});
    settings->start();
    zym::ZymFavoritesStore::setApplicationStore(settings);
    testsupport::runTask(settings->refreshData());
    return settings;
  }
  void store(const char* name, const char* text) {
    server.putRecord("UserSettings", {{"name", name}, {"settings", text}});
  }
  [[nodiscard]] std::optional<std::string> storedText(const std::string& name) const {
    for (const json& record : server.records("UserSettings")) {
      if (record.value("name", "") == name) return record.value("settings", "");
    }
    return std::nullopt;
  }
};

TEST_F(UserSettingsAccess, ReadsTypedValuesAndFallsBackToTheDefault) {
  store("mode.member", "1");
  store("mode.text", "\"x\"");
  store("mode.unknown", "7");
  store("count", "3");
  store("count.bool", "true");
  store("count.broken", "{");
  const model::UserSetting<std::int64_t> absentCount("count", 0);
  const model::UserSetting<std::shared_ptr<const model::EAccessRights>> absentMode(
      "mode.member", model::EAccessRights::read());
  // No settings controller yet: the defaults, no failure.
  EXPECT_EQ(absentCount.getSetting(), 0);
  EXPECT_TRUE(absentMode.getSetting()->equal(*model::EAccessRights::read()));

  loadSettings();
  const struct {
    const char* key;
    std::int64_t value;
  } modes[] = {{"mode.member", 1}, {"mode.text", 0}, {"mode.unknown", 0}, {"mode.none", 0}};
  for (const auto& c : modes) {
    const model::UserSetting<std::shared_ptr<const model::EAccessRights>> setting(
        c.key, model::EAccessRights::read());
    EXPECT_EQ(setting.getSetting()->value(), c.value) << c.key;
  }
  const struct {
    const char* key;
    std::int64_t value;
  } counts[] = {{"count", 3}, {"count.bool", 0}, {"count.broken", 0}};
  for (const auto& c : counts) {
    EXPECT_EQ(model::UserSetting<std::int64_t>(c.key, 0).getSetting(), c.value) << c.key;
  }
}

TEST_F(UserSettingsAccess, WritesWaitForTheSettingsAndNeedAController) {
  // Without a controller nothing is stored and nothing fails.
  testsupport::runTask(model::setUserSetting("userAcc_appPrivacy_incomingRequests", "2"));
  EXPECT_TRUE(server.requestsTo("/Api/UserSettings/Post").empty());

  reactive::Completer<bool> loaded;
  model::setUserSettingsReadyGate([loaded]() -> QCoro::Task<> { (void)co_await loaded; });
  const auto settings = loadSettings();
  bool written = false;
  auto write = [](bool* done) -> QCoro::Task<> {
    co_await model::setUserSettingJson("userAcc_appPrivacy_incomingRequests", 2);
    *done = true;
  };
  runtime::fireAndForget(write(&written));
  testsupport::spinFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(written);
  EXPECT_FALSE(storedText("userAcc_appPrivacy_incomingRequests"));
  loaded.complete(true);
  ASSERT_TRUE(testsupport::waitUntil([&] {
    return written && !settings->isPostingSettings() &&
           storedText("userAcc_appPrivacy_incomingRequests") == "2";
  }));
  EXPECT_EQ(model::UserSetting<std::int64_t>("userAcc_appPrivacy_incomingRequests", 0).getSetting(),
            2);
}

TEST_F(UserSettingsAccess, OneTimeHints) {
  namespace hints = model::UserSettingsOneTimeHintStore;
  EXPECT_EQ(hints::key("crop"), QStringLiteral("hint.crop"));
  EXPECT_EQ(hints::read("crop"), model::OneTimeHintRecord{});
  testsupport::runTask(hints::write("crop", {2, true}));  // no controller: stored nowhere
  EXPECT_EQ(hints::read("crop"), model::OneTimeHintRecord{});

  const auto settings = loadSettings();
  testsupport::runTask(hints::write("crop", {2, true}));
  EXPECT_EQ(hints::read("crop"), (model::OneTimeHintRecord{2, true}));
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return storedText("hint.crop").has_value() && !settings->isPostingSettings(); }));
}

TEST_F(UserSettingsAccess, PrivateRelayAddressesAndAttributionTouches) {
  const struct {
    const char* email;
    bool relay;
  } cases[] = {
      {"  abc@PrivateRelay.AppleID.com ", true},
      {"abc@mail.privaterelay.appleid.com", false},
      {"x@y@privaterelay.appleid.com", true},
      {"privaterelay.appleid.com", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(model::isApplePrivateRelayEmail(c.email), c.relay) << c.email;

  model::AttributionTouchDto touch{
      "t", "a", "c", "qr", "{}", datetime::DateTime::parseIso(u"2024-05-01T12:00:00+03:00")};
  const json sent = touch.toJson();
  EXPECT_EQ(sent["occurredAt"], datetime::DateTime::utc(2024, 5, 1, 9).toIsoString().toStdString());
  EXPECT_EQ(sent["mechanic"], "qr");
  EXPECT_EQ(std::vector<std::string>(
                {"touchId", "anonymousId", "campaignId", "mechanic", "rawPayload", "occurredAt"}),
            [&] {
              std::vector<std::string> keys;
              for (const auto& [key, value] : sent.items()) keys.push_back(key);
              return keys;
            }());
}

}  // namespace
