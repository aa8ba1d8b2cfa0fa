// The program local_backend as a real process: it listens on the port it prints, knows the
// application's record types (so it filters them), takes sign-in codes from its command
// line and prints no secrets.

#include "tests/backend/http_probe.h"
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace backendtest {
namespace {

using json = nlohmann::ordered_json;

TEST(LocalBackendProgramTest, ServesSeededRecordsOfTheApplicationTypesAndSignsIn) {
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const QString seedPath = sandbox.filePath("seed.json");
  {
    QFile seed(seedPath);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(R"({"TeamItem": [{"id": "11111111-1111-1111-1111-111111111111", "name": "Alpha"},
                                {"id": "22222222-2222-2222-2222-222222222222", "name": "Beta"}]})");
  }

  QProcess program;
  program.setProcessEnvironment(testsupport::privateEnvironment(sandbox));
  program.start(testsupport::binDir() + "/local_backend",
                {"--port", "0", "--seed", seedPath, "--code", "+79990001122=5813"});
  QByteArray output;
  QString baseUrl;
  const QRegularExpression listening("listening on (http://127\\.0\\.0\\.1:\\d+)");
  ASSERT_TRUE(testsupport::waitForProcess(
      program,
      [&] {
        output += program.readAllStandardOutput();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) baseUrl = match.captured(1);
        return !baseUrl.isEmpty();
      },
      std::chrono::seconds(20)))
      << output.toStdString() << program.readAllStandardError().toStdString();

  HttpProbe http;
  const json filter = {
      {"Compare",
       {{"LogicalOperator", 1},
        {"ParamList",
         json::array({{{"Name", "name"}, {"ComparisonOperator", 8}, {"Value", "be"}}})}}},
      {"ShowDeletedObjects", "false"}};
  const HttpResult teams = http.postJson(baseUrl + "/Api/TeamItem", filter);
  ASSERT_EQ(teams.status, 200) << teams.body.toStdString();
  ASSERT_EQ(teams.json().at("results").size(), 1u);
  EXPECT_EQ(teams.json().at("results")[0].at("name"), "Beta");

  const HttpResult signedIn = http.postJson(
      baseUrl + "/Api/Auth/PhoneLogin",
      {{"phoneNumber", "+79990001122"}, {"securityCode", "5813"}, {"register", true}});
  EXPECT_EQ(signedIn.json().at("errorCode"), 0);
  EXPECT_EQ(signedIn.json().at("isAnonymous"), false);
  const std::string token = signedIn.json().at("token").get<std::string>();

  testsupport::waitForProcess(
      program,
      [&] {
        output += program.readAllStandardOutput();
        return output.contains("POST /Api/Auth/PhoneLogin");
      },
      std::chrono::seconds(5));
  program.kill();
  program.waitForFinished();
  output += program.readAllStandardOutput() + program.readAllStandardError();

  EXPECT_TRUE(output.contains("POST /Api/TeamItem"));
  EXPECT_TRUE(output.contains("POST /Api/Auth/PhoneLogin"));
  EXPECT_FALSE(output.contains("5813"));
  EXPECT_FALSE(output.contains("+79990001122"));
  EXPECT_FALSE(output.contains(QByteArray::fromStdString(token)));
}

}  // namespace
}  // namespace backendtest
