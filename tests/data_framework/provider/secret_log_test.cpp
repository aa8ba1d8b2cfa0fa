// No password, code, token or social sign-in payload reaches the log.
#include "data_framework/transport/zym_secret_scrub.h"
#include "tests/data_framework/provider/provider_fixture.h"

namespace providertest {
namespace {

using backend::BackendReply;

TEST_F(ProviderTest, SignInCallsLogTheirRequestsWithoutSecrets) {
  const QString phone = "+60123456789";
  server.setPhoneCode(phone, "4711");
  server.addUser("coach@example.com", "Pa55-word!");
  server.addRoute("POST", "/Api/Auth/AppleLogin", [](const backend::ReceivedRequest&) {
    return BackendReply::error(400, "Invalid identity token");
  });

  (void)testsupport::runTask(
      provider->phoneLoginPassword(zym::ZymLoginType::phone, phone, QString()));
  (void)testsupport::runTask(provider->phoneLogin("N3w-Secret", phone, "4711"));
  const QString userToken = provider->token();
  (void)testsupport::runTask(
      provider->phoneLoginPassword(zym::ZymLoginType::email, "coach@example.com", "Pa55-word!"));
  (void)testsupport::runTask(
      provider->requestSocialMethod("apple", "AppleLogin",
                                    {{"code", "apple-auth-code"},
                                     {"state", "csrf-state"},
                                     {"payload", {{"idToken", "eyJhbGciOi"}}}}));
  (void)testsupport::runTask(provider->checkToken());

  ASSERT_TRUE(logMentions("BASE REQUEST: "));
  for (const QString& secret :
       {QString("4711"), QString("N3w-Secret"), QString("Pa55-word!"), QString("apple-auth-code"),
        QString("csrf-state"), QString("eyJhbGciOi"), userToken, provider->token()}) {
    EXPECT_FALSE(logMentions(secret)) << "logged: " << secret.toStdString();
  }
  EXPECT_TRUE(logMentions(phone));  // the rest of the request stays readable
}

TEST(ZymSecretScrubTest, HidesSecretValuesInJsonAndInTexts) {
  const nlohmann::ordered_json config = {
      {"EmailSendingConfig", {{"userName", "mailer"}, {"userPassword", "smtp-pw"}, {"port", 587}}},
      {"list", {{{"accessToken", "at"}}, {{"name", "keep"}}}},
      {"securityCode", nullptr}};
  EXPECT_EQ(zym::zymScrubSecrets(config).dump(),
            R"({"EmailSendingConfig":{"userName":"mailer","userPassword":"***","port":587},)"
            R"("list":[{"accessToken":"***"},{"name":"keep"}],"securityCode":null})");

  const std::vector<std::pair<QString, QString>> texts = {
      {R"(Unexpected answer {"token": "abc", "name": "x"})",
       R"(Unexpected answer {"token": "***", "name": "x"})"},
      {R"({"userPassword":"p\"w","ok":true})", R"({"userPassword":"***","ok":true})"},
      {"https://h/Api/Auth/CheckToken?firebaseToken=xyz&locale=en",
       "https://h/Api/Auth/CheckToken?firebaseToken=***&locale=en"},
      {"GET /cb?code=123&state=s1", "GET /cb?code=***&state=***"},
      {"Authorization: secret-token\nAccept: */*", "Authorization: ***\nAccept: */*"},
      {"Wrong code entered", "Wrong code entered"},
  };
  for (const auto& [text, expected] : texts) {
    EXPECT_EQ(zym::zymScrubSecretsInText(text), expected) << text.toStdString();
  }
}

}  // namespace
}  // namespace providertest
