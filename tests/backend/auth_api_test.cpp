// The sign-in API of the local server over real HTTP: anonymous tokens, token checks, the
// phone code and password sign-in, language, sign-out and the authorisation of the object
// API.

#include "backend/local_backend.h"
#include "tests/backend/http_probe.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;

class AuthApiTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  QString url(const QString& method) const { return server.baseUrl() + "/Api/Auth/" + method; }
  static Headers bearing(const QString& token) { return {{"Authorization", token.toUtf8()}}; }

  // The sign-in body as the client writes it: every key, unset ones null.
  static json loginModel(const QString& login, const QString& securityCode, bool registering,
                         const QString& newPassword = {}) {
    return {{"phoneNumber", login.toStdString()},
            {"securityCode", securityCode.toStdString()},
            {"loginType", "phone"},
            {"register", registering},
            {"newPassword", newPassword.isEmpty() ? json() : json(newPassword.toStdString())},
            {"code", nullptr},
            {"state", nullptr},
            {"deviceId", nullptr},
            {"payload", nullptr}};
  }

  QString anonymousToken() {
    const HttpResult result = http.get(url("AnonymousLogin"));
    EXPECT_EQ(result.status, 200);
    return QString::fromStdString(result.json().at("token").get<std::string>());
  }

  backend::LocalBackend server;
  HttpProbe http;
};

TEST_F(AuthApiTest, AnonymousTokenPassesTheTokenCheckUntilSignOut) {
  const QString token = anonymousToken();
  ASSERT_FALSE(token.isEmpty());
  EXPECT_TRUE(server.isTokenAnonymous(token));

  HttpResult checked = http.get(url("CheckToken?firebaseToken="), bearing(token));
  ASSERT_EQ(checked.status, 200);
  EXPECT_EQ(checked.json().at("token"), token.toStdString());
  EXPECT_EQ(checked.json().at("isAnonymous"), true);
  EXPECT_EQ(checked.json().at("errorCode"), 0);

  EXPECT_EQ(http.get(url("SetLocale?locale=th"), bearing(token)).json().at("errorCode"), 0);
  EXPECT_EQ(server.localeOf(token), "th");

  EXPECT_EQ(http.get(url("Logout"), bearing(token)).status, 200);
  checked = http.get(url("CheckToken"), bearing(token));
  EXPECT_EQ(checked.status, 401);
  EXPECT_EQ(checked.json().at("message"), "Authorization error");
}

TEST_F(AuthApiTest, UnknownOrMissingTokensAreRefused401) {
  EXPECT_EQ(http.get(url("CheckToken")).status, 401);
  EXPECT_EQ(http.get(url("CheckToken"), bearing("made-up")).status, 401);
  const QString issued = server.issueToken(false, "+70000000001");
  EXPECT_EQ(http.get(url("CheckToken"), bearing("Bearer " + issued)).json().at("isAnonymous"),
            false);
}

TEST_F(AuthApiTest, PhoneCodeSignInIssuesAUserToken) {
  server.setPhoneCode("+79990001122", "4321");
  const QString anonymous = anonymousToken();

  // Asking for the code keeps the caller's session.
  HttpResult asked =
      http.postJson(url("PhoneLoginRequestSMS"), loginModel("+79990001122", "security", true),
                    bearing(anonymous));
  ASSERT_EQ(asked.status, 200);
  EXPECT_EQ(asked.json().at("errorCode"), 0);
  EXPECT_EQ(asked.json().at("token"), anonymous.toStdString());
  EXPECT_EQ(asked.json().at("isAnonymous"), true);
  EXPECT_EQ(server.codeRequests(), QStringList{"+79990001122"});

  const HttpResult wrong = http.postJson(
      url("PhoneLogin"), loginModel("+79990001122", "1111", true), bearing(anonymous));
  EXPECT_EQ(wrong.json().at("errorCode"), backend::kSignInWrongCode);
  EXPECT_EQ(wrong.json().at("isError"), true);
  EXPECT_EQ(wrong.json().at("token"), "");

  const HttpResult signedIn = http.postJson(
      url("PhoneLogin"), loginModel("+79990001122", "4321", true, "secret"), bearing(anonymous));
  ASSERT_EQ(signedIn.json().at("errorCode"), 0);
  EXPECT_EQ(signedIn.json().at("isAnonymous"), false);
  const QString userToken = QString::fromStdString(signedIn.json().at("token").get<std::string>());
  EXPECT_NE(userToken, anonymous);
  EXPECT_EQ(server.loginOf(userToken), "+79990001122");

  // The new password signs in through the password call.
  const HttpResult byPassword =
      http.postJson(url("PhoneLoginRequestSMS"), loginModel("+79990001122", "secret", false));
  EXPECT_EQ(byPassword.json().at("errorCode"), 0);
  EXPECT_EQ(byPassword.json().at("isAnonymous"), false);
  const HttpResult badPassword =
      http.postJson(url("PhoneLoginRequestSMS"), loginModel("+79990001122", "guess", false));
  EXPECT_EQ(badPassword.json().at("errorCode"), backend::kSignInWrongPassword);
  EXPECT_EQ(badPassword.json().at("token"), "");
}

TEST_F(AuthApiTest, CodesAreRefusedWithTheBackEndsErrorCodes) {
  server.setPhoneCode("+7 (999) 000-11-22", "4321");
  server.setCodeRepeatSeconds(120);
  const json first =
      http.postJson(url("PhoneLoginRequestSMS"), loginModel("+79990001122", "security", true))
          .json();
  EXPECT_EQ(first.at("errorCode"), 0);
  EXPECT_EQ(first.at("secondsBeforeRepeat"), 120);
  // Asked again at once: refused with the time left; the first code stays valid.
  const json again =
      http.postJson(url("PhoneLoginRequestSMS"), loginModel("+7 999 000 11 22", "security", true))
          .json();
  EXPECT_EQ(again.at("errorCode"), backend::kSignInCodeTooSoon);
  EXPECT_GT(again.at("secondsBeforeRepeat").get<int>(), 0);
  EXPECT_EQ(server.codeRequests(), QStringList{"+79990001122"});

  // Five wrong codes void the code: the right one no longer signs in.
  for (int attempt = 1; attempt <= 5; ++attempt) {
    const json wrong =
        http.postJson(url("PhoneLogin"), loginModel("+79990001122", "0000", true)).json();
    EXPECT_EQ(wrong.at("errorCode"),
              attempt < 5 ? backend::kSignInWrongCode : backend::kSignInTooManyCodeAttempts)
        << attempt;
  }
  EXPECT_EQ(http.postJson(url("PhoneLogin"), loginModel("+79990001122", "4321", true, "secret"))
                .json()
                .at("errorCode"),
            backend::kSignInWrongCode);
}

TEST_F(AuthApiTest, VersionCheckAnswersTheScriptedCode) {
  EXPECT_EQ(http.get(url("CheckVersion?platform=windows&appId=marnetto&version=1.9.620"))
                .json()
                .at("errorCode"),
            0);
  server.setVersionCheckResult(2);
  EXPECT_EQ(http.get(url("CheckVersion")).json().at("errorCode"), 2);
  EXPECT_EQ(http.get(url("NoSuchMethod")).status, 404);
}

TEST_F(AuthApiTest, ObjectApiNeedsAnIssuedTokenWhenRequired) {
  server.putRecord("Thing", {{"id", "a"}});
  const QString objects = server.baseUrl() + "/Api/Thing";
  EXPECT_EQ(http.postJson(objects, json::object()).status, 200);

  server.setRequireAuthorization(true);
  EXPECT_EQ(http.postJson(objects, json::object()).status, 401);
  EXPECT_EQ(http.postJson(objects, json::object(), bearing("made-up")).status, 401);
  const QString token = anonymousToken();
  EXPECT_EQ(http.postJson(objects, json::object(), bearing(token)).status, 200);
  server.revokeToken(token);
  EXPECT_EQ(http.postJson(objects, json::object(), bearing(token)).status, 401);
}

// A signed-in session reads its own user record (made on its first read when the login has
// none); an anonymous session reads none.
TEST_F(AuthApiTest, TheUserTypeAnswersEachSessionWithItsOwnRecord) {
  server.putRecord("UserItem", {{"id", "u-1"}, {"email", "Coach@Example.org"}});
  server.putRecord("UserItem", {{"id", "u-2"}, {"phone", "+7 (999) 000-11-22"}});
  const QString users = server.baseUrl() + "/Api/UserItem";
  const auto idsRead = [&](const QString& token) {
    const HttpResult result = http.postJson(users, json::object(), bearing(token));
    EXPECT_EQ(result.status, 200);
    const json answer = result.json();
    QStringList ids;
    for (const auto& row : answer.at("results")) {
      ids << QString::fromStdString(row.value("id", std::string()));
    }
    return ids;
  };
  EXPECT_EQ(idsRead(server.issueToken(false, "coach@example.org")), QStringList{"u-1"});
  EXPECT_EQ(idsRead(server.issueToken(false, "+79990001122")), QStringList{"u-2"});
  EXPECT_TRUE(idsRead(anonymousToken()).isEmpty());

  const QStringList made = idsRead(server.issueToken(false, "new@example.org"));
  ASSERT_EQ(made.size(), 1);
  EXPECT_FALSE(made.contains("u-1") || made.contains("u-2"));
  EXPECT_EQ(server.records("UserItem").size(), 3u);
}

}  // namespace
}  // namespace backendtest
