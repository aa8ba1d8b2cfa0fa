// The request log keeps the newest requests within its bounds, with bodies cut, so posting
// many or large bodies does not grow the server without end.

#include "backend/local_backend.h"
#include "tests/backend/http_probe.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using backend::BackendReply;
using backend::ReceivedRequest;

struct LogCase {
  const char* label;
  backend::RequestLogLimits limits;
  int posts;
  qsizetype bodySize;
  int kept;            // entries the log keeps after the posts
  qsizetype keptBody;  // bytes kept of each body
};

TEST(RequestLogBoundsTest, KeepsTheNewestRequestsWithinItsBoundsWithBodiesCut) {
  const std::vector<LogCase> cases = {
      {"the number of entries",
       {.entries = 5, .bytes = 1 << 20, .bodyBytes = 100},
       12,
       1000,
       5,
       100},
      {"the byte budget", {.entries = 1000, .bytes = 4000, .bodyBytes = 1000}, 12, 1000, 3, 1000},
      {"the defaults: 1 MB bodies keep 16 KiB each", {}, 20, 1 << 20, 20, 16 * 1024},
  };
  for (const LogCase& testCase : cases) {
    SCOPED_TRACE(testCase.label);
    backend::LocalBackend server({.requestLog = testCase.limits});
    ASSERT_TRUE(server.start());
    // The route sees the whole body whatever the log keeps.
    server.addRoute("POST", "/Api/Upload", [](const ReceivedRequest& request) {
      return BackendReply::json({{"received", request.body.size()}});
    });
    HttpProbe http;
    for (int i = 0; i < testCase.posts; ++i) {
      const HttpResult result =
          http.call("POST", server.baseUrl() + "/Api/Upload?n=" + QString::number(i),
                    QByteArray(testCase.bodySize, 'x'));
      ASSERT_EQ(result.status, 200);
      EXPECT_EQ(result.json().at("received"), testCase.bodySize);
    }

    const std::vector<ReceivedRequest> log = server.requests();
    ASSERT_EQ(server.requestCount(), testCase.kept);
    ASSERT_EQ(log.size(), static_cast<std::size_t>(testCase.kept));
    EXPECT_EQ(server.requestsTo("/Api/Upload").size(), log.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
      const int expectedIndex = testCase.posts - testCase.kept + static_cast<int>(i);
      EXPECT_EQ(log[i].query.queryItemValue("n"), QString::number(expectedIndex));
      EXPECT_EQ(log[i].body.size(), testCase.keptBody);
      EXPECT_EQ(log[i].bodySize, testCase.bodySize);
    }
  }
}

TEST(RequestLogBoundsTest, SmallBodiesAreKeptWholeAndTheLogClears) {
  backend::LocalBackend server;
  ASSERT_TRUE(server.start());
  HttpProbe http;
  http.call("POST", server.baseUrl() + "/Api/Thing/Post", R"([{"id":"a"}])");
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.requests().front().json(), nlohmann::ordered_json::array({{{"id", "a"}}}));
  server.clearRequestLog();
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
}  // namespace backendtest
