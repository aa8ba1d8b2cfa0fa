// A body over the size limit is answered 413 before it is read, the limit is a setting
// (32 MiB by default), and the server goes on serving.

#include "backend/local_backend.h"
#include "tests/backend/http_probe.h"
#include "tests/backend/raw_connection.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using backend::BackendReply;

constexpr qint64 kLimit = 4096;

class BodySizeLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    server.addRoute("POST", "/Api/Upload", [](const backend::ReceivedRequest& request) {
      return BackendReply::json({{"received", request.body.size()}});
    });
  }

  QString url() const { return server.baseUrl() + "/Api/Upload"; }

  backend::LocalBackend server{{.maxBodyBytes = kLimit}};
};

TEST(BodySizeLimitDefaultTest, Is32MiB) {
  EXPECT_EQ(backend::LocalBackendOptions{}.maxBodyBytes, 32 * 1024 * 1024);
}

TEST_F(BodySizeLimitTest, BodiesOverTheLimitAre413AndNeverReachTheRoutes) {
  struct Case {
    qsizetype size;
    int status;
  };
  const std::vector<Case> cases = {{kLimit, 200}, {kLimit + 1, 413}, {4 * 1024 * 1024, 413}};
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.size);
    HttpProbe http;  // a connection of its own: a 413 closes the connection
    const HttpResult result = http.call("POST", url(), QByteArray(testCase.size, 'x'));
    ASSERT_EQ(result.status, testCase.status) << result.body.toStdString();
    if (testCase.status == 413) {
      EXPECT_NE(result.json().at("message").get<std::string>().find("larger than the 4096 bytes"),
                std::string::npos);
    } else {
      EXPECT_EQ(result.json().at("received"), testCase.size);
    }
  }
  EXPECT_EQ(server.requestCount(), 1);  // only the one within the limit

  // A client that only claims a huge body is refused at once, without sending it.
  RawConnection claimer(server.port());
  claimer.send(
      "POST /Api/Upload HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000000000000\r\n\r\n");
  EXPECT_EQ(claimer.waitForAnswer(), 413);
  EXPECT_TRUE(claimer.waitUntilClosed());

  HttpProbe other;
  EXPECT_EQ(other.call("POST", url(), "{}").status, 200);
}

}  // namespace
}  // namespace backendtest
