// Slow clients cannot hold the server: a connection without a complete request for the
// idle time-out is closed (408 when it had started one), the number of connections is
// bounded, and normal clients are served while slow ones are connected.

#include "backend/local_backend.h"
#include "tests/backend/http_probe.h"
#include "tests/backend/raw_connection.h"

#include <gtest/gtest.h>

#include <memory>

namespace backendtest {
namespace {

using namespace std::chrono_literals;

constexpr QByteArrayView kServerTime = "/Api/GetServerTime";

TEST(ConnectionLimitsTest, IdleAndHalfFinishedConnectionsAreClosed) {
  backend::LocalBackend server({.idleTimeout = 200ms});
  ASSERT_TRUE(server.start());

  struct Case {
    const char* label;
    QByteArray sent;
    std::vector<int> answers;  // in order, before the server closes
  };
  const QByteArray get = rawRequest("GET", kServerTime.toByteArray());
  const std::vector<Case> cases = {
      {"nothing sent", {}, {}},
      {"half a request line", "GET /Api/GetSer", {408}},
      {"a head without its blank line", "GET /Api/GetServerTime HTTP/1.1\r\nHost: x\r\n", {408}},
      {"a body cut short", "POST /Api/Thing HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"a\":", {408}},
      {"idle after an answered request", get, {200}},
      {"a request answered, then half of the next", get + "GET /Api", {200, 408}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    RawConnection slow(server.port());
    ASSERT_TRUE(slow.isConnected());
    if (!testCase.sent.isEmpty()) slow.send(testCase.sent);
    for (const int status : testCase.answers) EXPECT_EQ(slow.waitForAnswer(), status);
    EXPECT_TRUE(slow.waitUntilClosed());
  }
  HttpProbe http;
  EXPECT_EQ(http.get(server.baseUrl() + "/Api/GetServerTime").status, 200);
}

TEST(ConnectionLimitsTest, NormalClientsAreServedWhileSlowOnesAreConnected) {
  backend::LocalBackend server;  // the default 30 s time-out: the slow ones stay
  ASSERT_TRUE(server.start());
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 20; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    slow.back()->send(i % 2 == 0
                          ? QByteArray("GET /Api/GetServerTime HTTP/1.1\r\nHost: x\r\n")
                          : QByteArray("POST /Api/Thing HTTP/1.1\r\nContent-Length: 9\r\n\r\n{"));
  }
  HttpProbe http;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(http.get(server.baseUrl() + "/Api/GetServerTime").status, 200);
  for (const auto& connection : slow) EXPECT_TRUE(connection->isConnected());
}

TEST(ConnectionLimitsTest, ClientsBeyondTheConnectionBoundWaitUntilSlowOnesTimeOut) {
  // Every connection the server takes is held by a slow client; the next client waits in
  // the listen queue (no descriptor of the server's) and is served once they are closed.
  backend::LocalBackend server({.idleTimeout = 300ms, .maxConnections = 3});
  ASSERT_TRUE(server.start());
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    slow.back()->send("GET /Api/GetServerTime HTTP/1.1\r\n");
  }
  HttpProbe http;
  const HttpResult served = http.get(server.baseUrl() + "/Api/GetServerTime");
  EXPECT_EQ(served.status, 200);
  for (const auto& connection : slow) EXPECT_TRUE(connection->waitUntilClosed());
}

}  // namespace
}  // namespace backendtest
