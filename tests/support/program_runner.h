#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace testsupport {

// The folder that holds the built program, its plug-ins and data/app.so: the running test
// program's own folder (needs the QCoreApplication of the test main).
[[nodiscard]] QString binDir();

// A clean environment for starting the built program: headless, with private home,
// configuration, data, cache and runtime folders inside `sandbox`.
[[nodiscard]] QProcessEnvironment privateEnvironment(const QTemporaryDir& sandbox);

// Runs the event loop until the predicate holds or the time is up (the process keeps
// running); returns the predicate's last value.
bool waitForProcess(QProcess& process, const std::function<bool()>& done,
                    std::chrono::milliseconds timeout);

}  // namespace testsupport
