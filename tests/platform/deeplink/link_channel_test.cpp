// Start links from the arguments, and the hand-over of a link from a later start to the
// running program over a local socket (both peers in this process; the sender blocks, so it
// runs on a thread of its own).
#include "platform/deeplink/link_channel.h"
#include "platform/deeplink/start_link.h"

#include "tests/support/event_loop.h"

#include <QLocalSocket>
#include <QUuid>

#include <gtest/gtest.h>

#include <future>

namespace {

using deeplink::LinkChannel;
using namespace std::chrono_literals;

QString uniqueName() {
  return QStringLiteral("zelvaro-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Runs the blocking hand-over on another thread while this one serves the channel.
bool handOverServed(const QString& name, const QUrl& link, std::chrono::milliseconds wait = 2s) {
  auto sent = std::async(std::launch::async,
                         [name, link, wait] { return LinkChannel::handOver(name, link, wait); });
  testsupport::waitUntil([&sent] { return sent.wait_for(0s) == std::future_status::ready; }, 5s);
  return sent.get();
}

TEST(StartLinkTest, TakesTheFirstArgumentThatIsALink) {
  EXPECT_EQ(deeplink::startLinkFromArguments(
                {"--verbose", "zelvaro://app/match?id=1", "zelvaro://app/team"}),
            QUrl("zelvaro://app/match?id=1"));
  EXPECT_EQ(deeplink::startLinkFromArguments({"https://zelvaro.app/match", "match"}), std::nullopt);
  EXPECT_EQ(deeplink::startLinkFromArguments({}), std::nullopt);
  EXPECT_EQ(deeplink::parseLink(QStringLiteral("ZELVARO://app/x")), QUrl("zelvaro://app/x"));
  EXPECT_EQ(deeplink::parseLink(QStringLiteral("zelvaro://app/") + QString(9000, 'a')),
            std::nullopt);
}

TEST(LinkChannelTest, ALaterStartHandsItsLinkToTheRunningOne) {
  const QString name = uniqueName();
  LinkChannel first;
  ASSERT_TRUE(first.listen(name));
  QList<QUrl> received;
  QObject::connect(&first, &LinkChannel::linkReceived,
                   [&received](const QUrl& link) { received << link; });

  EXPECT_TRUE(handOverServed(name, QUrl("zelvaro://app/match?id=m 1")));
  ASSERT_TRUE(testsupport::waitUntil([&received] { return received.size() == 1; }));
  EXPECT_EQ(received.front(), QUrl("zelvaro://app/match?id=m 1"));

  // A second listener under the same name is refused while the first runs.
  LinkChannel second;
  EXPECT_FALSE(second.listen(name));
  // A link of another scheme is not accepted.
  EXPECT_FALSE(handOverServed(name, QUrl("https://example.com/x")));
  EXPECT_EQ(received.size(), 1);
}

TEST(LinkChannelTest, OversizeAndGarbageMessagesAreDropped) {
  const QString name = uniqueName();
  LinkChannel first;
  ASSERT_TRUE(first.listen(name));
  int received = 0;
  QObject::connect(&first, &LinkChannel::linkReceived, [&received](const QUrl&) { ++received; });

  const auto sendRaw = [&name](QByteArray bytes) {
    return std::async(std::launch::async, [name, bytes] {
      QLocalSocket socket;
      socket.connectToServer(name);
      if (!socket.waitForConnected(2000)) return QByteArray("unconnected");
      socket.write(bytes);
      socket.waitForBytesWritten(2000);
      QByteArray answer;
      while (socket.waitForReadyRead(1000)) answer += socket.readAll();
      return answer;
    });
  };
  auto oversize = sendRaw("zelvaro://app/" + QByteArray(10 * 1024, 'a') + "\n");
  auto garbage = sendRaw(QByteArray("\x01\x02 not a link\n"));
  testsupport::waitUntil(
      [&] {
        return oversize.wait_for(0s) == std::future_status::ready &&
               garbage.wait_for(0s) == std::future_status::ready;
      },
      10s);
  EXPECT_EQ(oversize.get(), QByteArray());
  EXPECT_EQ(garbage.get(), QByteArray());
  EXPECT_EQ(received, 0);
  // The channel still serves after both.
  EXPECT_TRUE(handOverServed(name, QUrl("zelvaro://app/team")));
  EXPECT_TRUE(testsupport::waitUntil([&received] { return received == 1; }));
}

TEST(LinkChannelTest, WithoutARunningProgramNothingIsHandedOver) {
  const QString name = uniqueName();
  EXPECT_FALSE(LinkChannel::handOver(name, QUrl("zelvaro://app/match"), 300ms));
  // The program-level hand-over needs a link among the arguments.
  EXPECT_FALSE(deeplink::handOverStartLink({"--flag"}));
  EXPECT_TRUE(LinkChannel::serverName(3).endsWith("-3"));
  EXPECT_NE(LinkChannel::serverName(0), LinkChannel::serverName(1));
}

}  // namespace
