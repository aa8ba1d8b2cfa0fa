// Each built-in route takes the one method its client uses; any other is a 405 with an
// Allow header, and does nothing.

#include "backend/local_backend.h"
#include "tests/backend/backend_test_types.h"
#include "tests/backend/http_probe.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;

TEST(MethodCheckTest, WrongMethodsAre405WithAllowAndChangeNothing) {
  backend::LocalBackend server;
  registerTestTypes(server);
  ASSERT_TRUE(server.start());
  server.putRecord("TestTeam", {{"id", "t1"}, {"name", "Reds"}});
  server.setPhoneCode("+79990001122", "1234");
  HttpProbe http;

  struct Case {
    QByteArray method;
    QString path;
    QByteArray body;
    QByteArray allowed;
  };
  const QByteArray saveT2 = R"([{"id":"t2","name":"Blues"}])";
  const QByteArray signIn = R"({"phoneNumber":"+79990001122","securityCode":"1234"})";
  const std::vector<Case> cases = {
      {"DELETE", "/Api/TestTeam/Post", saveT2, "POST"},
      {"PUT", "/Api/TestTeam/Post", saveT2, "POST"},
      {"PUT", "/Api/TestTeam/Delete", R"([{"id":"t1"}])", "POST"},
      {"GET", "/Api/TestTeam/Delete", {}, "POST"},
      {"GET", "/Api/TestTeam", {}, "POST"},
      {"DELETE", "/Api/TestTeam", {}, "POST"},
      {"GET", "/Api/TestTeam/Create", {}, "POST"},
      {"POST", "/Api/GetServerTime", {}, "GET"},
      {"POST", "/Api/Auth/CheckVersion", {}, "GET"},
      {"POST", "/Api/Auth/CheckToken", {}, "GET"},
      {"PUT", "/Api/Auth/AnonymousLogin", {}, "GET"},
      {"POST", "/Api/Auth/Logout", {}, "GET"},
      {"POST", "/Api/Auth/SetLocale?locale=th", {}, "GET"},
      {"GET", "/Api/Auth/PhoneLogin", {}, "POST"},
      {"PUT", "/Api/Auth/PhoneLogin", signIn, "POST"},
      {"GET", "/Api/Auth/PhoneLoginRequestSMS", {}, "POST"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE((testCase.method + " " + testCase.path.toUtf8()).toStdString());
    const HttpResult result =
        http.call(testCase.method, server.baseUrl() + testCase.path, testCase.body);
    ASSERT_EQ(result.status, 405) << result.body.toStdString();
    EXPECT_EQ(result.header("Allow"), testCase.allowed);
    EXPECT_NE(result.json().at("message").get<std::string>().find("takes " +
                                                                  testCase.allowed.toStdString()),
              std::string::npos);
  }
  EXPECT_FALSE(server.record("TestTeam", "t2").has_value());
  EXPECT_FALSE(server.record("TestTeam", "t1")->contains("docState"));
  EXPECT_TRUE(server.codeRequests().isEmpty());

  // Paths nobody serves stay 404 whatever the method; the right methods still work.
  EXPECT_EQ(http.call("PUT", server.baseUrl() + "/Api/Auth/NoSuchCall").status, 404);
  EXPECT_EQ(http.call("DELETE", server.baseUrl() + "/nothing/here").status, 404);
  EXPECT_EQ(http.call("POST", server.baseUrl() + "/Api/TestTeam/Post", saveT2).status, 200);
  EXPECT_EQ(http.get(server.baseUrl() + "/Api/Auth/AnonymousLogin").status, 200);
  EXPECT_EQ(
      http.call("POST", server.baseUrl() + "/Api/Auth/PhoneLogin", signIn).json().at("errorCode"),
      0);
}

}  // namespace
}  // namespace backendtest
