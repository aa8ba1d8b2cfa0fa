#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include "backend/local_backend.h"
#include "model/messenger/messenger_connect_api.h"
#include "model/messenger/messenger_settings.h"
#include "platform/runtime/errors.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;
const QString kPath = QStringLiteral("/Api/Auth/IssueConnectToken");
const char* kSecret = "cT-5ecret-value";

class MessengerConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    provider = testsupport::providerFor(server);
  }
  void answer(const json& body, int status = 200) {
    server.addRoute("POST", kPath, [body, status](const backend::ReceivedRequest&) {
      return backend::BackendReply::json(body, status);
    });
  }
  // The failure of one issue call.
  std::optional<model::MessengerConnectApiException> failure() {
    model::MessengerConnectApi api(provider);
    try {
      (void)testsupport::runTask(api.issueConnectToken());
    } catch (const model::MessengerConnectApiException& error) {
      return error;
    }
    return std::nullopt;
  }

  testsupport::ScopedDataContext context;
  backend::LocalBackend server;
  std::shared_ptr<zym::ZymDataProvider> provider;
};

TEST_F(MessengerConnect, AuthorizationGetsTheBearerPrefixOnce) {
  answer({{"isSuccess", true}, {"connectToken", kSecret}, {"externalUserId", "u1"}});
  const struct {
    const char* token;
    const char* sent;
  } cases[] = {{"abc", "Bearer abc"}, {"BEARER abc", "BEARER abc"}, {"", ""}};
  for (const auto& c : cases) {
    server.clearRequestLog();
    provider->setToken(c.token);
    model::MessengerConnectApi api(provider);
    (void)testsupport::runTask(api.issueConnectToken());
    const auto sent = server.requestsTo(kPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), QByteArray(c.sent)) << c.token;
  }
  // A server address ending in slashes: one "/" before "Api".
  provider->setServerUri(server.baseUrl() + "//");
  model::MessengerConnectApi api(provider);
  EXPECT_NO_THROW((void)testsupport::runTask(api.issueConnectToken()));
}

TEST_F(MessengerConnect, AnswersThatGiveNoTokenFail) {
  const struct {
    json body;
    int httpStatus;
    int status;
    std::optional<QString> message;
  } cases[] = {
      {json{{"isSuccess", false}, {"errorCode", 4.0}, {"errorMessage", "User blocked"}}, 200, 4,
       QStringLiteral("User blocked")},
      {json{{"isSuccess", false}}, 200, 200, std::nullopt},
      {json{{"isSuccess", true}, {"connectToken", kSecret}, {"externalUserId", ""}}, 200, 200,
       QStringLiteral("empty connectToken/externalUserId")},
      {json{{"isSuccess", "true"}, {"connectToken", kSecret}, {"externalUserId", "u"}}, 200, 200,
       std::nullopt},
      {json::array(), 200, 200, QStringLiteral("invalid response shape")},
      {json{{"errorMessage", "Not allowed"}}, 403, 403, QStringLiteral("Not allowed")},
  };
  for (const auto& c : cases) {
    answer(c.body, c.httpStatus);
    const auto error = failure();
    ASSERT_TRUE(error) << c.body.dump();
    EXPECT_EQ(error->statusCode(), c.status) << c.body.dump();
    EXPECT_EQ(error->message(), c.message) << c.body.dump();
  }
  server.stop();
  const auto unreachable = failure();
  ASSERT_TRUE(unreachable);
  EXPECT_EQ(unreachable->statusCode(), 0);
}

TEST_F(MessengerConnect, TokensNeverShowInTextsOrErrors) {
  answer({{"isSuccess", false},
          {"errorMessage",
           std::string("rejected {\"connectToken\": \"") + kSecret + "\"} token=" + kSecret}});
  const auto error = failure();
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->toString().contains(kSecret)) << error->toString().toStdString();
  EXPECT_FALSE(QString::fromUtf8(error->what()).contains(kSecret));

  answer({{"isSuccess", true},
          {"connectToken", kSecret},
          {"externalUserId", "u1"},
          {"tenantExternalKey", ""},
          {"displayName", "Ann"},
          {"isOrganizer", true}});
  model::ZelvaroAuthTokenProvider tokens(provider);
  const auto context = testsupport::runTask(tokens.getAuthContext());
  EXPECT_EQ(context.accessToken, QString::fromUtf8(kSecret));
  EXPECT_EQ(context.externalUserId, QStringLiteral("u1"));
  EXPECT_EQ(context.tenantExternalKey, QStringLiteral("zelvaro"));
  EXPECT_EQ(context.productExternalKey, QStringLiteral("zelvaro"));
  EXPECT_EQ(context.identityProvider, rpc::IdentityProvider::customer);
  EXPECT_FALSE(context.deviceId);
  EXPECT_FALSE(context.toString().contains(kSecret));
  const auto dto =
      model::ConnectTokenDto::fromJson({{"connectToken", kSecret}, {"productExternalKey", "p"}});
  EXPECT_FALSE(dto.toString().contains(kSecret));
  EXPECT_EQ(dto.productExternalKey, QStringLiteral("p"));
  EXPECT_EQ(model::MessengerConnectApiException(5, std::nullopt).toString(),
            QStringLiteral("MessengerConnectApiException(status=5, msg=null)"));
}

TEST(MessengerSettings, BaseAddressRules) {
  const struct {
    const char* setting;
    const char* resolved;  // nullptr: invalid
  } cases[] = {
      {" https://chat.example.org/api/// ", "https://chat.example.org/api"},
      {"https://chat.example.org:8443", "https://chat.example.org:8443"},
      {"http://chat.example.org", nullptr},
      {"https://user:pw@chat.example.org", nullptr},
      {"https://chat.example.org/?a=1", nullptr},
      {"https://chat.example.org/#top", nullptr},
      {"https://chat example.org", nullptr},
      {"https://chat.example.org/a\\b", nullptr},
      {"https:///path", nullptr},
      {"chat.example.org", nullptr},
  };
  for (const auto& c : cases) {
    if (c.resolved) {
      EXPECT_EQ(model::resolveMessengerApiBaseUrl(c.setting), QString::fromUtf8(c.resolved));
      continue;
    }
    try {
      (void)model::resolveMessengerApiBaseUrl(c.setting);
      ADD_FAILURE() << c.setting << " was accepted";
    } catch (const runtime::StateError& error) {
      EXPECT_TRUE(
          QString::fromUtf8(error.what()).startsWith("Invalid ZELVARO_CONNECT_API_BASE_URL"));
    }
  }
  try {
    (void)model::resolveMessengerApiBaseUrl("  ");
    ADD_FAILURE();
  } catch (const runtime::StateError& error) {
    EXPECT_STREQ(error.what(), "ZELVARO_CONNECT_API_BASE_URL is not configured");
  }
  // The shipped build configures no address.
  EXPECT_THROW((void)model::resolveMessengerApiBaseUrl(), runtime::StateError);
}

TEST_F(MessengerConnect, ASilentServerEndsInAFailureInsteadOfAWaitWithoutEnd) {
  server.neverAnswer(kPath, 1);
  model::MessengerConnectApi api(provider, std::chrono::milliseconds(150));
  EXPECT_THROW((void)testsupport::runTask(api.issueConnectToken()),
               model::MessengerConnectApiException);
  EXPECT_EQ(server.heldCount(), 1);
  EXPECT_EQ(model::MessengerConnectApi::kRequestTimeout, std::chrono::seconds(15));
  server.releaseHeld();
}

TEST(MessengerSettings, LocalesOfThePackagesTexts) {
  const struct {
    std::optional<QString> locale;
    const char* messenger;
  } cases[] = {{std::nullopt, "ru"}, {"de_DE", "ru"}, {"en_GB", "en"}, {"ru", "ru"}, {"EN", "en"}};
  for (const auto& c : cases) EXPECT_EQ(model::resolveMessengerLocale(c.locale), c.messenger);
  EXPECT_EQ(model::resolveLoginLocale("en_US"), QStringLiteral("en_US"));
  EXPECT_EQ(model::resolveLoginLocale("th"), QStringLiteral("ru"));
}

}  // namespace
