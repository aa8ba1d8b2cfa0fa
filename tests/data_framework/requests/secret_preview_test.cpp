// A malformed answer is quoted in its error and in the log, never with the secrets it holds.
#include "data_framework/requests/zym_answer_reader.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_malformed_answer.h"
#include "data_framework/transport/zym_secret_scrub.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace requesttest {
namespace {

constexpr auto kTeams = "/Api/RqTeam";
const QStringList kSecrets = {"hunter2", "tok-6f1e"};

struct SecretCase {
  const char* name;
  QByteArray body;
  QByteArray contentType;
};

class MalformedAnswersWithSecrets : public RequestTest,
                                    public ::testing::WithParamInterface<SecretCase> {};

TEST_P(MalformedAnswersWithSecrets, AreQuotedWithTheSecretsHidden) {
  answerWith(kTeams, GetParam().body, GetParam().contentType);
  zym::ZymDataRequest request = zym::ZymDataRequest::of<RqTeam>();

  const zym::ZymApiError error = apiFailure(
      request.requestItems(zym::ZymDataRequestParams(), {.loadReference = QStringList{}}));

  EXPECT_EQ(error.code, zym::zym_api_code::unexpectedAnswer);
  const QString message = error.message.value_or(QString());
  EXPECT_TRUE(message.contains(QLatin1String(zym::kHiddenSecret))) << message.toStdString();
  ASSERT_TRUE(logged(QStringLiteral("Начало ответа: ")));
  for (const QString& secret : kSecrets) {
    EXPECT_FALSE(message.contains(secret)) << message.toStdString();
    EXPECT_FALSE(logged(secret)) << secret.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MalformedAnswersWithSecrets,
    ::testing::Values(
        SecretCase{"ResultsNotAList",
                   R"({"results":{"userPassword":"hunter2","token":"tok-6f1e"}})",
                   "application/json"},
        SecretCase{"ReferencedNotAList",
                   R"({"results":[],"rqCity":{"password":"hunter2","accessToken":"tok-6f1e"}})",
                   "application/json"},
        SecretCase{"TextQuotingJson", R"(Refused {"userPassword": "hunter2", "token": "tok-6f1e"})",
                   "text/plain"},
        // The secret straddles the 200 characters the preview keeps.
        SecretCase{"SecretAtTheCut",
                   "{\"results\":{\"note\":\"" + QByteArray(170, 'x') +
                       "\",\"userPassword\":\"hunter2\",\"token\":\"tok-6f1e\"}}",
                   "application/json"}),
    [](const ::testing::TestParamInfo<SecretCase>& info) { return std::string(info.param.name); });

TEST(AnswerPreviewTest, HidesSecretsBeforeCutting) {
  // Long enough that the cut falls inside the token's value.
  const QString padding(178, QLatin1Char('x'));
  const std::vector<std::pair<json, QString>> cases = {
      {json::parse(R"({"login":"coach","userPassword":"hunter2"})"),
       R"({"login":"coach","userPassword":"***"})"},
      {json(R"(Refused {"token": "tok-6f1e"})"), R"(Refused {"token": "***"})"},
      {json{{"note", padding.toStdString()}, {"token", "tok-6f1e"}},
       (R"({"note":")" + padding + R"(","token":"***"})").left(200) + "..."},
  };
  for (const auto& [answer, expected] : cases) {
    EXPECT_EQ(zym::ZymMalformedAnswer::preview(answer), expected) << answer.dump();
  }
}

}  // namespace
}  // namespace requesttest
