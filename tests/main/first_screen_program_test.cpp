// Starts the built program normally, as a user would with scripts/run: against a local
// back-end with the demo records it passes the boot stages and shows its first screen with
// what it read; against an address where nothing listens it shows the failure card with the
// countdown to its automatic retry.
#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "model/data_controller/type_registration.h"
#include "platform/runtime/bounded_json.h"
#include "tests/support/program_runner.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

bool hasLine(const QStringList& lines, const QString& pattern) {
  const QRegularExpression expression(pattern);
  return std::any_of(lines.begin(), lines.end(),
                     [&](const QString& line) { return expression.match(line).hasMatch(); });
}

// Index of the first line that matches, or -1.
qsizetype lineIndex(const QStringList& lines, const QString& pattern) {
  const QRegularExpression expression(pattern);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (expression.match(lines[i]).hasMatch()) return i;
  }
  return -1;
}

bool seedDemoRecords(backend::LocalBackend& server) {
  QFile file(QStringLiteral(ZELVARO_SOURCE_DIR "/backend/demo/demo_records.json"));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = file.readAll();
  const auto seed = runtime::parseBoundedJson(std::string_view(text.constData(), text.size()));
  for (auto it = seed.begin(); it != seed.end(); ++it) {
    for (const auto& record : it.value()) {
      server.putRecord(QString::fromStdString(it.key()), record);
    }
  }
  return true;
}

// The local back-end with every record type and the demo records, as scripts/run starts it.
bool startDemoBackend(backend::LocalBackend& server) {
  if (!server.start()) return false;
  server.registerTypes(
      [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
  return seedDemoRecords(server);
}

class FirstScreenProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.isValid());
    program_.setProgram(testsupport::binDir() + QStringLiteral("/marnetto_app"));
    env_ = testsupport::privateEnvironment(sandbox_);
    program_.setProcessChannelMode(QProcess::MergedChannels);
  }

  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
  }

  // Runs the program until `done` holds for its output lines or the time is up.
  bool runUntil(const QString& serverUrl, const std::function<bool(const QStringList&)>& done,
                std::chrono::milliseconds timeout) {
    env_.insert(QStringLiteral("ZELVARO_SERVER_URL"), serverUrl);
    program_.setProcessEnvironment(env_);
    program_.start();
    if (!program_.waitForStarted(10000)) return false;
    return testsupport::waitForProcess(
        program_,
        [&] {
          output_ += program_.readAll();
          lines_ = QString::fromUtf8(output_).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
          return done(lines_);
        },
        timeout);
  }

  // Each pattern matches a line after the lines of the patterns before it.
  void expectInOrder(const QStringList& patterns) const {
    qsizetype previous = -1;
    for (const QString& pattern : patterns) {
      const qsizetype at = lineIndex(lines_, pattern);
      EXPECT_GT(at, previous) << pattern.toStdString() << "\n"
                              << QString::fromUtf8(output_).toStdString();
      previous = std::max(previous, at);
    }
  }

  QTemporaryDir sandbox_;
  QProcessEnvironment env_;
  QProcess program_;
  QByteArray output_;
  QStringList lines_;
};

TEST_F(FirstScreenProgramTest, AgainstTheLocalBackendShowsTheFirstScreenWithTheTournaments) {
  backend::LocalBackend server;
  ASSERT_TRUE(startDemoBackend(server));
  const auto tournaments = server.records(QStringLiteral("Tournament"));
  ASSERT_FALSE(tournaments.empty());

  const QString shown = QStringLiteral(R"(^\[StartPage\] shown: )");
  const bool reached = runUntil(
      server.baseUrl(), [&](const QStringList& lines) { return hasLine(lines, shown); }, 90s);
  ASSERT_TRUE(reached) << QString::fromUtf8(output_).toStdString();

  EXPECT_EQ(program_.state(), QProcess::Running);
  // The boot stages in order, then the end of the boot and the first screen's choice.
  EXPECT_TRUE(hasLine(lines_, QStringLiteral(R"(^\[BOOT\] \+\d+ms  server selection: ready$)")));
  EXPECT_TRUE(hasLine(lines_, QStringLiteral(R"(^\[BOOT\] \+\d+ms  loadProviderData: begin$)")));
  EXPECT_TRUE(hasLine(lines_, QStringLiteral(R"(^\[BOOT\] \+\d+ms  DONE \(init finished\)$)")));
  EXPECT_FALSE(hasLine(lines_, QStringLiteral(R"(^\[BOOT\]\[FAIL\])")));
  EXPECT_TRUE(hasLine(lines_, QStringLiteral(R"(^\[boot\] first screen: rule 1 /companys-list$)")));
  // The normal start's steps in their order, then the splash screen and the first frame.
  const QStringList order = {
      QStringLiteral(R"(^\[main\] start native$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: link language$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: first frame held$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: server selection started$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: login methods cached$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: outbox registered$)"),
      QStringLiteral(R"(^\[main\] runApp with initial=/match$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: runApp$)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  main: watchdog and updates$)"),
      QStringLiteral(R"(Animation Started)"),
      QStringLiteral(R"(^\[BOOT\] \+\d+ms  first frame$)"),
  };
  expectInOrder(order);
  // The screen says what the server holds.
  const QStringList screen = lines_.filter(QRegularExpression(shown))
                                 .first()
                                 .mid(QStringLiteral("[StartPage] shown: ").size())
                                 .split(QStringLiteral(" | "));
  EXPECT_EQ(screen.value(0), QStringLiteral("Not signed in (guest session)"));
  EXPECT_EQ(screen.value(1),
            QStringLiteral("Tournaments on the server: %1").arg(tournaments.size()));
  const QString firstName =
      QString::fromStdString(tournaments.front().value("name", std::string()));
  EXPECT_TRUE(std::any_of(screen.begin(), screen.end(), [&](const QString& line) {
    return line.contains(firstName);
  })) << screen.join('\n').toStdString();
  // The program really asked the back-end.
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/Auth/AnonymousLogin")).empty());
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/UserItem")).empty());
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/Tournament")).empty());
}

TEST_F(FirstScreenProgramTest, WhereNothingListensShowsTheFailureCardWithItsCountdown) {
  // A port that was free a moment ago: nothing answers there.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const QString address = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
  probe.close();

  // A malformed crash-report endpoint: the client does not start and the application runs
  // without it; the endpoint itself is never printed.
  env_.insert(QStringLiteral("ZELVARO_CRASH_REPORT_DSN"), QStringLiteral("http://not-a-key@x/1"));
  const QString card = QStringLiteral(R"(^\[splash\] failure card: .+ \| .+ \| .*\d+.*$)");
  const bool shown = runUntil(
      address, [&](const QStringList& lines) { return hasLine(lines, card); }, 120s);
  ASSERT_TRUE(shown) << QString::fromUtf8(output_).toStdString();
  EXPECT_EQ(program_.state(), QProcess::Running);
  EXPECT_TRUE(hasLine(lines_, QStringLiteral(R"(^\[BOOT\]\[FAIL\] )")));
  EXPECT_FALSE(hasLine(lines_, QStringLiteral(R"(DONE \(init finished\))")));
  EXPECT_FALSE(hasLine(lines_, QStringLiteral(R"(^\[StartPage\])")));
  EXPECT_TRUE(
      hasLine(lines_, QStringLiteral(R"(^\[main\] the crash-report client failed to start: )")));
  EXPECT_FALSE(output_.contains("not-a-key"));
}

// A link that starts the program: its first location is the splash screen, and once the
// start has loaded, the team the link names opens over the match list.
TEST_F(FirstScreenProgramTest, AStartLinkToATeamOpensTheTeamOnceTheStartHasLoaded) {
  backend::LocalBackend server;
  ASSERT_TRUE(startDemoBackend(server));
  const auto teams = server.records(QStringLiteral("TeamItem"));
  ASSERT_FALSE(teams.empty());
  const QString teamId = QString::fromStdString(teams.front().value("id", std::string()));

  // An instance of its own: a program of another test running in parallel under the default
  // instance would otherwise receive the link.
  env_.insert(QStringLiteral("ZELVARO_INSTANCE"),
              QString::number(8000 + QRandomGenerator::global()->bounded(900)));
  program_.setArguments({QStringLiteral("zelvaro://app/team?id=") + teamId});
  const QString opened = QStringLiteral(R"(^\[route\] /team\?id=)") + teamId + QStringLiteral("$");
  const QString chosen =
      QStringLiteral(R"(^\[boot\] first screen: rule 1 \(opened by its action\)$)");
  const bool reached = runUntil(
      server.baseUrl(),
      [&](const QStringList& lines) { return hasLine(lines, opened) && hasLine(lines, chosen); },
      90s);
  ASSERT_TRUE(reached) << QString::fromUtf8(output_).toStdString();

  const QStringList order = {
      QStringLiteral(R"(^\[main\] runApp with initial=/$)"),
      QStringLiteral(R"(^\[route\] /$)"),
      QStringLiteral(R"(^\[route\] /match_list$)"),
      opened,
  };
  expectInOrder(order);
  EXPECT_FALSE(server.requestsTo(QStringLiteral("/Api/TeamItem")).empty());
}

}  // namespace
