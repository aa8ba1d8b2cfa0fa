// Runs the built program from a folder of its own in which data/app.so is missing.
#include "tests/support/program_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(MarnettoAppProcessTest, ExitsWithOneWhenTheApplicationModuleIsMissing) {
  const QDir binDir(testsupport::binDir());
  ASSERT_TRUE(binDir.exists(QStringLiteral("marnetto_app"))) << binDir.path().toStdString();

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir target(folder.path());
  // The program finds its engine and plug-in libraries beside itself ($ORIGIN).
  QStringList files = binDir.entryList({QStringLiteral("libzelvaro_*.so*")}, QDir::Files);
  files.append(QStringLiteral("marnetto_app"));
  for (const QString& file : files) {
    ASSERT_TRUE(QFile::copy(binDir.filePath(file), target.filePath(file))) << file.toStdString();
  }
  ASSERT_TRUE(target.mkdir(QStringLiteral("data")));

  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(target.filePath(QStringLiteral("marnetto_app")), {});
  ASSERT_TRUE(program.waitForFinished(60000));
  const QString output = QString::fromUtf8(program.readAll());
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(program.exitCode(), 1) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("cannot start the application")))
      << output.toStdString();
}

}  // namespace
