#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

namespace services::start_deep_link_guard {

// The error of a failed check and the text that stands for its stack (the toolchain keeps
// none: the error's type).
using ErrorHandler = std::function<void(std::exception_ptr error, const QString& stackTrace)>;

// Runs the start navigation's link check: its answer, or false after calling `onError` once
// when the check fails, so that the start goes on as without a link.
[[nodiscard]] QCoro::Task<bool> guardStartDeepLink(std::function<QCoro::Task<bool>()> check,
                                                   ErrorHandler onError);

}  // namespace services::start_deep_link_guard
