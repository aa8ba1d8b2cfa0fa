// Starts the built program in smoke mode, as a person checking a fresh build would: the
// whole chain of program, engine, plug-in registration and application module must come up
// and render a first frame without any network.
#include "tests/support/program_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString kDoneLine =
    QStringLiteral(R"(^\[BOOT\] \+\d+ms  DONE \(Windows local initialization and first frame\)$)");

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
  EXPECT_TRUE(QRegularExpression(kDoneLine).match(lines.last()).hasMatch())
      << lines.last().toStdString();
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

// A log nobody can read back would make a broken run look like a hung one: the program says
// so on stderr and ends with a failure status instead.
TEST_F(BootSmokeProgramTest, UnwritableLogIsReportedOnStderrAndEndsTheProgram) {
  struct Case {
    const char* name;
    QString logPath;
  };
  ASSERT_TRUE(QDir(sandbox_.path()).mkdir(QStringLiteral("a-folder")));
  const Case cases[] = {
      {"in a missing folder", sandbox_.filePath(QStringLiteral("missing/smoke.log"))},
      {"a folder", sandbox_.filePath(QStringLiteral("a-folder"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env_.insert(QStringLiteral("ZELVARO_BOOT_SMOKE_LOG"), c.logPath);
    program_.setProcessEnvironment(env_);
    program_.setProcessChannelMode(QProcess::SeparateChannels);
    program_.start();
    ASSERT_TRUE(program_.waitForStarted(10000));
    const bool ended = testsupport::waitForProcess(
        program_, [&] { return program_.state() == QProcess::NotRunning; }, 20s);
    ASSERT_TRUE(ended) << "the program kept running";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program_.exitCode(), 0);
    const QString errors = QString::fromUtf8(program_.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("cannot write the boot smoke log ") + c.logPath))
        << errors.toStdString();
  }
}

}  // namespace
