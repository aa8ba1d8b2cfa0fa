// The application module is loaded next to the engine and the plug-ins: whatever it exports
// beyond its entry point can bind to (or be bound from) another module's copy of the same
// code at load time.
#include "tests/support/program_runner.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The names of the defined dynamic symbols of a shared library, as `nm` lists them.
QStringList exportedSymbols(const QString& library) {
  QProcess nm;
  nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
  if (!nm.waitForFinished(30000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0) {
    ADD_FAILURE() << "nm failed: " << nm.readAllStandardError().toStdString();
    return {};
  }
  QStringList names;
  const QString output = QString::fromUtf8(nm.readAllStandardOutput());
  for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    names.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).last());
  }
  return names;
}

TEST(AppModuleExportsTest, OnlyTheEntryPointIsExported) {
  const QString library = testsupport::binDir() + QStringLiteral("/data/app.so");
  ASSERT_TRUE(QFileInfo::exists(library)) << library.toStdString();
  // Left by the toolchain in every shared library, when at all.
  const QSet<QString> toolchain{QStringLiteral("_init"), QStringLiteral("_fini")};

  QStringList exported;
  for (const QString& name : exportedSymbols(library)) {
    if (!toolchain.contains(name)) exported.append(name);
  }
  EXPECT_EQ(exported, QStringList{QStringLiteral("zelvaro_app_main")})
      << exported.size()
      << " symbols: " << exported.mid(0, 20).join(QLatin1Char(' ')).toStdString();
}

}  // namespace
