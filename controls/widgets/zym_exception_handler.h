#pragma once

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zym {

// A handler that the guarded run consults before it shows a failure: it accepts certain
// exceptions and handles them itself (marks a field, shows a short notice...).
class ExceptionHandlerBase {
 public:
  virtual ~ExceptionHandlerBase() = default;
  // True when this handler takes the failure.
  [[nodiscard]] virtual bool match(const std::exception_ptr& failure) const = 0;
  // Handles a failure that match accepted; fails with std::invalid_argument for another.
  [[nodiscard]] virtual QCoro::Task<> onEx(std::exception_ptr failure) const = 0;
};

using ExceptionHandlers = std::vector<std::shared_ptr<const ExceptionHandlerBase>>;

// Takes every exception of type T (derived types included); derived handlers narrow
// `accepts`.
template <typename T>
class ExceptionHandler : public ExceptionHandlerBase {
 public:
  using Action = std::function<QCoro::Task<>(const T& failure)>;

  explicit ExceptionHandler(Action action) : action_(std::move(action)) {}

  [[nodiscard]] bool match(const std::exception_ptr& failure) const override {
    if (!failure) return false;
    try {
      std::rethrow_exception(failure);
    } catch (const T& typed) {
      return accepts(typed);
    } catch (...) {
      return false;
    }
  }

  [[nodiscard]] QCoro::Task<> onEx(std::exception_ptr failure) const override {
    // The exception object lives as long as `failure` does.
    const T* typed = nullptr;
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const T& caught) {
      typed = &caught;
    } catch (...) {
    }
    if (!typed) throw std::invalid_argument("ExceptionHandler.onEx: not an exception of its type");
    auto handled = action_(*typed);
    co_await std::move(handled);
  }

 protected:
  [[nodiscard]] virtual bool accepts(const T&) const { return true; }

 private:
  Action action_;
};

}  // namespace zym
