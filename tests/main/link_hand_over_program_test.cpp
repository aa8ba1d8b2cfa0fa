// Starts the built program with a link: with a program of the same instance running (here:
// this test listening under that instance's name) it hands the link over and ends; with none
// it starts itself and captures the link for its splash start-up.
#include "platform/deeplink/link_channel.h"
#include "tests/support/program_runner.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class LinkHandOverProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.isValid());
    instance_ = 7000 + static_cast<int>(QRandomGenerator::global()->bounded(900));
    env_ = testsupport::privateEnvironment(sandbox_);
    env_.insert(QStringLiteral("ZELVARO_INSTANCE"), QString::number(instance_));
    // Nothing listens there: a start that goes on fails to connect, which is all it needs.
    env_.insert(QStringLiteral("ZELVARO_SERVER_URL"), QStringLiteral("http://127.0.0.1:9"));
    program_.setProgram(testsupport::binDir() + QStringLiteral("/marnetto_app"));
    program_.setProcessEnvironment(env_);
    program_.setProcessChannelMode(QProcess::MergedChannels);
  }
  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
  }

  bool runUntil(const QStringList& arguments, const std::function<bool(const QString&)>& done,
                std::chrono::milliseconds timeout) {
    program_.setArguments(arguments);
    program_.start();
    if (!program_.waitForStarted(10000)) return false;
    return testsupport::waitForProcess(
        program_,
        [&] {
          output_ += program_.readAll();
          return done(QString::fromUtf8(output_));
        },
        timeout);
  }

  QTemporaryDir sandbox_;
  QProcessEnvironment env_;
  QProcess program_;
  QByteArray output_;
  int instance_ = 0;
};

TEST_F(LinkHandOverProgramTest, ASecondStartHandsItsLinkToTheRunningProgramAndEnds) {
  deeplink::LinkChannel running;
  ASSERT_TRUE(running.listen(deeplink::LinkChannel::serverName(instance_)));
  QList<QUrl> received;
  QObject::connect(&running, &deeplink::LinkChannel::linkReceived,
                   [&received](const QUrl& link) { received << link; });

  runUntil(
      {QStringLiteral("zelvaro://app/team?id=t-1")},
      [this](const QString&) { return program_.state() == QProcess::NotRunning; }, 30s);
  const QString output = QString::fromUtf8(output_);
  ASSERT_EQ(program_.state(), QProcess::NotRunning) << output.toStdString();
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[main] start link handed over to the running instance"))
      << output.toStdString();
  EXPECT_FALSE(output.contains("[main] start native"));
  EXPECT_EQ(received, QList<QUrl>{QUrl("zelvaro://app/team?id=t-1")});
}

TEST_F(LinkHandOverProgramTest, AloneTheProgramStartsThroughTheSplashWithItsLink) {
  const QString line = QStringLiteral("[main] runApp with initial=/\n");
  runUntil(
      {QStringLiteral("zelvaro://app/team?id=t-1")},
      [&line](const QString& output) { return output.contains(line); }, 30s);
  const QString output = QString::fromUtf8(output_);
  EXPECT_EQ(program_.state(), QProcess::Running) << output.toStdString();
  EXPECT_TRUE(
      output.contains("[DeepLinkStartupService] initial app link=zelvaro://app/team?id=t-1"))
      << output.toStdString();
  EXPECT_TRUE(output.contains(line)) << output.toStdString();
  EXPECT_FALSE(output.contains("handed over"));
}

TEST_F(LinkHandOverProgramTest, TheRunningProgramReceivesTheLinkOfASecondStart) {
  // The first program runs without a link and listens for later starts.
  runUntil(
      {}, [](const QString& output) { return output.contains("[main] runApp with initial="); },
      30s);
  ASSERT_EQ(program_.state(), QProcess::Running) << output_.toStdString();

  QProcess second;
  second.setProgram(program_.program());
  second.setProcessEnvironment(env_);
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.setArguments({QStringLiteral("zelvaro://app/team?id=t-2")});
  second.start();
  ASSERT_TRUE(second.waitForFinished(30000));
  const QString secondOutput = QString::fromUtf8(second.readAll());
  EXPECT_EQ(second.exitCode(), 0) << secondOutput.toStdString();
  EXPECT_TRUE(secondOutput.contains("[main] start link handed over to the running instance"))
      << secondOutput.toStdString();

  const QByteArray line = "[main] link from a later start: zelvaro://app/team?id=t-2";
  EXPECT_TRUE(testsupport::waitForProcess(
      program_,
      [&] {
        output_ += program_.readAll();
        return output_.contains(line);
      },
      10s))
      << output_.toStdString();
}

}  // namespace
