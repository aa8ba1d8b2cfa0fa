// Requests that are not what they claim: bodies that are not JSON are a 400, never a read of
// every record; heads with a nonsense Content-Length are a 400 and the connection closes.

#include "backend/local_backend.h"
#include "tests/backend/backend_test_types.h"
#include "tests/backend/http_probe.h"
#include "tests/backend/raw_connection.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

class MalformedRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestTypes(server);
    ASSERT_TRUE(server.start());
    server.putRecords("TestTeam",
                      {{{"id", "t1"}, {"name", "Reds"}}, {{"id", "t2"}, {"name", "Blues"}}});
  }

  void expectStillServing() {
    HttpProbe fresh;
    const HttpResult read = fresh.call("POST", server.baseUrl() + "/Api/TestTeam", "{}");
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.json().at("results").size(), 2u);
  }

  backend::LocalBackend server;
  HttpProbe http;
};

TEST_F(MalformedRequestsTest, BodiesThatAreNotJsonAre400) {
  const QByteArray filter =
      R"({"Compare":{"LogicalOperator":1,"ParamList":[{"Name":"name","ComparisonOperator":1,"Value":"Reds"}]}})";
  const std::vector<std::pair<QString, QByteArray>> cases = {
      {"/Api/TestTeam", filter.chopped(1)},  // the last byte cut
      {"/Api/TestTeam", R"({"Compare":null,"Sorting":"\"name)"
                        "\xff\xfe"
                        R"(+\""})"},  // invalid UTF-8
      {"/Api/TestTeam", "Compare=name"},
      {"/Api/TestTeam/Post", R"([{"id":"t3","name":"Greens"})"},
      {"/Api/TestTeam/Delete", R"([{"id":"t1"})"},
      {"/Api/Auth/PhoneLogin", R"({"phoneNumber":"+1","securityCode":)"},
  };
  for (const auto& [path, body] : cases) {
    SCOPED_TRACE(path.toStdString() + " " + body.toStdString());
    const HttpResult result = http.call("POST", server.baseUrl() + path, body);
    ASSERT_EQ(result.status, 400) << result.body.toStdString();
    EXPECT_NE(result.json().at("message").get<std::string>().find("not JSON"), std::string::npos);
  }
  // The whole filter still reads one team; nothing was saved or deleted.
  const HttpResult whole = http.call("POST", server.baseUrl() + "/Api/TestTeam", filter);
  ASSERT_EQ(whole.status, 200);
  EXPECT_EQ(whole.json().at("results").size(), 1u);
  EXPECT_FALSE(server.record("TestTeam", "t3").has_value());
  EXPECT_FALSE(server.record("TestTeam", "t1")->contains("docState"));
}

TEST_F(MalformedRequestsTest, NonsenseContentLengthIs400AndClosesTheConnection) {
  const std::vector<QByteArray> lengthHeaders = {
      "Content-Length: abc\r\n",
      "Content-Length: -5\r\n",
      "Content-Length: 1.5\r\n",
      "Content-Length: \r\n",
      "Content-Length: 99999999999999999999999\r\n",
      "Content-Length: 2, 2\r\n",
      "Content-Length: 2\r\nContent-Length: 5\r\n",
      "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n",
  };
  for (const QByteArray& header : lengthHeaders) {
    SCOPED_TRACE(header.toStdString());
    RawConnection connection(server.port());
    connection.send("POST /Api/TestTeam HTTP/1.1\r\nHost: 127.0.0.1\r\n" + header + "\r\n{}");
    EXPECT_EQ(connection.waitForAnswer(), 400);
    EXPECT_TRUE(connection.answerBody().contains("message"));
    EXPECT_TRUE(connection.waitUntilClosed());
    expectStillServing();
  }
  EXPECT_EQ(server.requestsTo("/Api/TestTeam").size(), lengthHeaders.size());  // the checks only
}

TEST_F(MalformedRequestsTest, MalformedHeadsAreRefusedWithTheirStatus) {
  const std::vector<std::pair<QByteArray, int>> cases = {
      {"GARBAGE\r\n\r\n", 400},
      {"GET /Api/GetServerTime HTTP/2.0\r\n\r\n", 505},
      {"GET /Api/GetServerTime HTTP/1.1\r\nno colon here\r\n\r\n", 400},
      {"GET /Api/GetServerTime HTTP/1.1\r\nX-Long: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n",
       431},
      {"POST /Api/TestTeam HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
       501},
  };
  for (const auto& [request, status] : cases) {
    SCOPED_TRACE(request.left(60).toStdString());
    RawConnection connection(server.port());
    connection.send(request);
    EXPECT_EQ(connection.waitForAnswer(), status);
    EXPECT_TRUE(connection.waitUntilClosed());
  }
  expectStillServing();
}

}  // namespace
}  // namespace backendtest
