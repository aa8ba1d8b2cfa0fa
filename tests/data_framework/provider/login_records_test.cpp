// The sign-in records: the request body and the answer as the server's sign-in methods
// exchange them.
#include "data_framework/provider/zym_login_model.h"
#include "data_framework/provider/zym_login_response.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using zym::ZymLoginModel;
using zym::ZymLoginResponse;

TEST(LoginRecords, TheRequestBodyHasNineKeysInOrder) {
  ZymLoginModel model;
  model.phoneNumber = QStringLiteral("+79990001122");
  model.loginType = zym::ZymLoginType::phone;
  model.registerUser = false;
  const Json body = model.toJson();
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"phoneNumber", "securityCode", "loginType", "register",
                                      "newPassword", "code", "state", "deviceId", "payload"}));
  EXPECT_EQ(body.at("loginType"), "phone");
  EXPECT_TRUE(body.at("securityCode").is_null());
  EXPECT_EQ(model.loginTypeText, QStringLiteral("phone"));
  ZymLoginModel none;
  EXPECT_EQ(none.toJson().at("loginType"), "");
}

TEST(LoginRecords, AnswersReadTheirKeysWithDefaults) {
  struct Case {
    const char* name;
    Json json;
    QString token;
    bool isError;
    bool isAnonymous;
    std::int64_t code;
    double wait;
  };
  const std::vector<Case> cases = {
      {"none", Json(), "", false, true, 0, 0},
      {"empty map", Json::object(), "", false, false, 0, 0},
      {"full",
       {{"token", "t"},
        {"isError", true},
        {"errorCode", 40300},
        {"isAnonymous", true},
        {"secondsRemaining", 12.5},
        {"secondsBeforeRepeat", 30}},
       "t",
       true,
       true,
       40300,
       30},
      {"large code", {{"errorCode", 9007199254740993LL}}, "", false, false, 9007199254740993LL, 0},
      {"nulls",
       {{"token", nullptr}, {"isError", nullptr}, {"errorCode", nullptr}},
       "",
       false,
       false,
       0,
       0},
  };
  for (const Case& c : cases) {
    const ZymLoginResponse answer = ZymLoginResponse::parse(c.json);
    EXPECT_EQ(answer.token, c.token) << c.name;
    EXPECT_EQ(answer.isError, c.isError) << c.name;
    EXPECT_EQ(answer.isAnonymous, c.isAnonymous) << c.name;
    EXPECT_EQ(answer.errorCode, c.code) << c.name;
    EXPECT_EQ(answer.secondsBeforeRepeat, c.wait) << c.name;
  }
}

TEST(LoginRecords, AValueOfTheWrongKindFailsTheRead) {
  for (const Json& bad :
       {Json{{"isError", "yes"}}, Json{{"errorCode", "40300"}}, Json{{"isAnonymous", 1}},
        Json{{"secondsRemaining", "soon"}}, Json{{"secondsBeforeRepeat", "30"}}}) {
    EXPECT_THROW((void)ZymLoginResponse::parse(bad), Json::type_error) << bad.dump();
  }
}

TEST(LoginRecords, TheFailureFormIsAnonymousWithoutAToken) {
  const ZymLoginResponse failure = ZymLoginResponse::failure(QStringLiteral("offline"), 500);
  EXPECT_TRUE(failure.isError);
  EXPECT_TRUE(failure.isAnonymous);
  EXPECT_TRUE(failure.token.isEmpty());
  EXPECT_EQ(failure.errorCode, 500);
  EXPECT_EQ(failure.errorMessage, QStringLiteral("offline"));
}

}  // namespace
