#include "service/network_context.h"
#include "observability/boot_clock.h"
#include "platform/reactive/completer.h"
#include "platform/runtime/fire_and_forget.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using service::ConnectionKind;
using service::NetworkContext;

// A connectivity facility that answers when the test says so.
class FakeSource final : public service::ConnectivitySource {
 public:
  explicit FakeSource(std::shared_ptr<reactive::Completer<std::vector<ConnectionKind>>> answer)
      : answer_(std::move(answer)) {}
  QCoro::Task<std::vector<ConnectionKind>> checkConnectivity() override {
    const auto answer = answer_;
    co_return co_await *answer;
  }

 private:
  std::shared_ptr<reactive::Completer<std::vector<ConnectionKind>>> answer_;
};

void settle() {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
  }
}

class NetworkContextTest : public ::testing::Test {
 protected:
  NetworkContextTest()
      : context(
            [this] {
              auto made = std::make_unique<FakeSource>(answer);
              source = made.get();
              return made;
            },
            clock) {}

  void start() {
    runtime::fireAndForget(context.start());
    settle();
  }

  std::shared_ptr<observability::ManualBootClock> clock =
      std::make_shared<observability::ManualBootClock>();
  std::shared_ptr<reactive::Completer<std::vector<ConnectionKind>>> answer =
      std::make_shared<reactive::Completer<std::vector<ConnectionKind>>>();
  FakeSource* source = nullptr;
  NetworkContext context;
};

TEST(NetworkContextDescribeTest, NamesSortedWithoutDuplicates) {
  const std::pair<std::vector<ConnectionKind>, const char*> cases[] = {
      {{}, "unknown"},
      {{ConnectionKind::wifi}, "wifi"},
      {{ConnectionKind::wifi, ConnectionKind::vpn}, "vpn+wifi"},
      {{ConnectionKind::wifi, ConnectionKind::wifi}, "wifi"},
      {{ConnectionKind::mobile, ConnectionKind::ethernet, ConnectionKind::other},
       "ethernet+mobile+other"},
      {{ConnectionKind::none}, "none"},
  };
  for (const auto& [kinds, expected] : cases) {
    EXPECT_EQ(NetworkContext::describe(kinds), QString::fromLatin1(expected));
  }
}

TEST_F(NetworkContextTest, FirstReadingDoesNotNotifyALaterChangeDoes) {
  std::vector<QString> notices;
  start();
  context.typeChanges().subscribe(source, [&](const QString& type) { notices.push_back(type); });
  answer->complete({ConnectionKind::wifi});
  settle();
  EXPECT_EQ(context.netType(), QStringLiteral("wifi"));
  EXPECT_EQ(context.tags().value(QStringLiteral("net.type")), QStringLiteral("wifi"));
  EXPECT_TRUE(notices.empty());
  emit source->changed({ConnectionKind::wifi});  // the same list again: passed over
  emit source->changed({ConnectionKind::ethernet});
  settle();
  EXPECT_EQ(context.netType(), QStringLiteral("ethernet"));
  EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("ethernet")});
  runtime::fireAndForget(context.start());  // once only
  settle();
  EXPECT_EQ(context.netType(), QStringLiteral("ethernet"));
}

TEST_F(NetworkContextTest, SilentFacilityLeavesUnknownUntilItsFirstNotice) {
  start();
  clock->advance(1000ms);
  settle();
  answer->complete({ConnectionKind::wifi});  // too late: dropped
  settle();
  EXPECT_EQ(context.netType(), QStringLiteral("unknown"));
  emit source->changed({ConnectionKind::mobile});
  settle();
  EXPECT_EQ(context.netType(), QStringLiteral("mobile"));
  // The first known reading replaces "unknown" without a notice.
  EXPECT_EQ(context.typeChanges().value(), QStringLiteral("unknown"));
}

}  // namespace
