#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include "model/foreground_push_policy.h"
#include "platform/preferences/preference_store.h"
#include "platform/reactive/completer.h"
#include "platform/runtime/fire_and_forget.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kMatch = QStringLiteral("0B8E4C1E-6F5D-4A51-9C43-2D0F2C7B9A10");

class AutoLiveLineups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    prefs = preferences::PreferenceStore::open(dir.filePath("prefs.sqlite"));
  }
  model::AutoLiveLineupsStore store() {
    return model::AutoLiveLineupsStore([this] { return prefs; });
  }

  QTemporaryDir dir;
  std::shared_ptr<preferences::PreferenceStore> prefs;
};

// A show action that completes when the test says so.
QCoro::Task<bool> showWhen(reactive::Completer<bool> gate, int* shows) {
  const bool shown = co_await gate;
  ++*shows;
  co_return shown;
}

TEST_F(AutoLiveLineups, KeysOfMatchIds) {
  const struct {
    QString id;
    std::optional<QString> key;
  } cases[] = {
      {kMatch, "broadcast_auto_live_lineups_start_v2_0b8e4c1e6f5d4a519c432d0f2c7b9a10"},
      {"0b8e4c1e6f5d4a519c432d0f2c7b9a10",
       "broadcast_auto_live_lineups_start_v2_0b8e4c1e6f5d4a519c432d0f2c7b9a10"},
      {"00000000-0000-0000-0000-000000000000", std::nullopt},
      {"0b8e4c1e6f5d4a519c432d0f2c7b9a1", std::nullopt},
      {"zb8e4c1e6f5d4a519c432d0f2c7b9a10", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(model::AutoLiveLineupsStore::keyFor(c.id), c.key) << c.id.toStdString();
  EXPECT_EQ(store().hasShown(kMatch), false);
  EXPECT_EQ(store().hasShown("x"), std::nullopt);
}

TEST_F(AutoLiveLineups, TwoScreensShowOnceAndAFailedShowCanBeRepeated) {
  reactive::Completer<bool> gate;
  int shows = 0;
  std::optional<bool> first, second;
  auto call = [](model::AutoLiveLineupsStore s, QString id, std::function<QCoro::Task<bool>()> show,
                 std::optional<bool>* out) -> QCoro::Task<> {
    *out = co_await s.showOnce(
        id, [] { return true; }, show);
  };
  runtime::fireAndForget(call(
      store(), kMatch, [&] { return showWhen(gate, &shows); }, &first));
  runtime::fireAndForget(call(
      store(), kMatch.toLower().remove('-'), [&] { return showWhen(gate, &shows); }, &second));
  testsupport::spinFor(std::chrono::milliseconds(20));
  EXPECT_EQ(store().hasShown(kMatch), true);  // marked before the show
  EXPECT_FALSE(first || second);
  gate.complete(true);
  ASSERT_TRUE(testsupport::waitUntil([&] { return first && second; }));
  EXPECT_EQ(*first, true);
  EXPECT_EQ(*second, false);
  EXPECT_EQ(shows, 1);

  const QString other = QStringLiteral("1b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10");
  auto notShown = []() -> QCoro::Task<bool> { co_return false; };
  EXPECT_FALSE(testsupport::runTask(store().showOnce(
      other, [] { return true; }, notShown)));
  EXPECT_EQ(store().hasShown(other), false);
  auto shownNow = []() -> QCoro::Task<bool> { co_return true; };
  EXPECT_FALSE(testsupport::runTask(store().showOnce(
      other, [] { return false; }, shownNow)));
  EXPECT_TRUE(testsupport::runTask(store().showOnce(
      other, [] { return true; }, shownNow)));
  auto failing = []() -> QCoro::Task<bool> {
    throw std::runtime_error("renderer gone");
    co_return true;
  };
  const QString third = QStringLiteral("2b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10");
  EXPECT_FALSE(testsupport::runTask(store().showOnce(
      third, [] { return true; }, failing)));
  EXPECT_EQ(store().hasShown(third), false);
  EXPECT_FALSE(testsupport::runTask(store().showOnce(
      "not an id", [] { return true; }, shownNow)));
}

}  // namespace
