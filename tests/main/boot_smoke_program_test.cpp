// Starts the built program in smoke mode, as a person checking a fresh build would: the
// whole chain of program, engine, plug-in registration and application module must come up
// and render a first frame without any network.
#include "tests/support/program_runner.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kDoneLine = QStringLiteral(
    R"(^\[BOOT\] \+\d+ms  DONE \(Windows local initialization and first frame\)$)");

QStringList readLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    return {};
  }
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool hasLineMatching(const QStringList& lines, const QString& pattern) {
  const QRegularExpression expression(pattern);
  return std::any_of(lines.begin(), lines.end(),
                     [&](const QString& line) { return expression.match(line).hasMatch(); });
}

class BootSmokeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.isValid());
    program_.setProgram(testsupport::binDir() + QStringLiteral("/marnetto_app"));
    env_ = testsupport::privateEnvironment(sandbox_);
    env_.insert(QStringLiteral("ZELVARO_BOOT_SMOKE"), QStringLiteral("1"));
    program_.setProcessChannelMode(QProcess::MergedChannels);
  }

  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();  // the smoke test never ends by itself
      program_.waitForFinished(5000);
    }
  }

  QTemporaryDir sandbox_;
  QProcessEnvironment env_;
  QProcess program_;
};

TEST_F(BootSmokeProgramTest, FreshLogEndsWithDoneAndNoFailure) {
  const QString logPath = sandbox_.filePath(QStringLiteral("smoke.log"));
  env_.insert(QStringLiteral("ZELVARO_BOOT_SMOKE_LOG"), logPath);
  program_.setProcessEnvironment(env_);
  program_.start();
  ASSERT_TRUE(program_.waitForStarted(10000));

  const QRegularExpression done(kDoneLine);
  const bool finished = testsupport::waitForProcess(
      program_, [&] { return hasLineMatching(readLines(logPath), kDoneLine); }, 60s);
  const QStringList lines = readLines(logPath);
  ASSERT_TRUE(finished) << "no DONE line; log:\n"
                        << lines.join('\n').toStdString() << "\noutput:\n"
                        << program_.readAll().toStdString();

  EXPECT_EQ(program_.state(), QProcess::Running) << "the program ended by itself";
  EXPECT_EQ(lines.first(), QStringLiteral("[BOOT] ZELVARO_LOCAL_BOOT_SMOKE_V1"));
  EXPECT_TRUE(hasLineMatching(lines, QStringLiteral(R"(^=+ \[BOOT\] app version: \S+ =+$)")));
  EXPECT_TRUE(hasLineMatching(lines, QStringLiteral(R"(^\[BOOT\] \+\d+ms  start$)")));
  EXPECT_FALSE(hasLineMatching(lines, QStringLiteral(R"(^\[BOOT\]\[FAIL\])")))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(QRegularExpression(kDoneLine).match(lines.last()).hasMatch()) << lines.last().toStdString();
}

TEST_F(BootSmokeProgramTest, MissingLogVariableStopsTheApplicationStart) {
  program_.setProcessEnvironment(env_);
  program_.start();
  ASSERT_TRUE(program_.waitForStarted(10000));
  QByteArray output;
  const bool reported = testsupport::waitForProcess(
      program_,
      [&] {
        output += program_.readAll();
        return output.contains("Boot smoke log missing");
      },
      30s);
  EXPECT_TRUE(reported) << output.toStdString();
}

}  // namespace
