#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/http/flow_context.h"

namespace http {
class HttpCancelHandle;
}

namespace zym {

// The failure of an abandoned operation. Never wrapped in an API error and never repeated.
class ZymOperationCancelled final : public std::exception {
 public:
  [[nodiscard]] static const ZymOperationCancelled& instance();
  [[nodiscard]] const char* what() const noexcept override { return "Operation cancelled"; }
  [[nodiscard]] static QString toString() { return QStringLiteral("Operation cancelled"); }
};

// Lets a caller abandon a request: requests test it before and after every server call, and
// cancelling it aborts the HTTP call in flight through its handle. Inside runScoped it is the
// current token of the flow, so nested requests are abandoned with their parent.
class ZymCancelToken final {
 public:
  ZymCancelToken();
  [[nodiscard]] static std::shared_ptr<ZymCancelToken> create();

  // Cancels the token and its handle; a token cannot be reset. (The name is the one every
  // caller of the framework uses.)
  void cancel();
  // True once cancel() ran or the handle was cancelled by any other means.
  [[nodiscard]] bool isCancelled() const;
  // Throws ZymOperationCancelled when cancelled.
  void throwIfCancelled() const;
  // Made with the token; the provider passes it to the HTTP call.
  [[nodiscard]] const std::shared_ptr<http::HttpCancelHandle>& handle() const { return handle_; }

  // The token of the innermost cancel scope of the running flow while that scope is active;
  // none outside every scope and once the innermost scope has ended.
  [[nodiscard]] static std::shared_ptr<ZymCancelToken> current();

  // Runs the operation with the token current for it and for everything it starts or awaits,
  // until the operation's task completes; then the scope ends. The result or failure passes
  // on unchanged. The operation must be a plain call of a coroutine (no capturing coroutine
  // lambda): `[&item] { return loadReferents(item); }` is fine.
  template <typename T>
  [[nodiscard]] static QCoro::Task<T> runScoped(std::shared_ptr<ZymCancelToken> token,
                                                std::function<QCoro::Task<T>()> operation);

 private:
  bool cancelled_ = false;
  std::shared_ptr<http::HttpCancelHandle> handle_;
};

// The cancel scope of one runScoped call: its token and whether it is still active.
class ZymCancelScope final : public http::FlowValue {
 public:
  explicit ZymCancelScope(std::shared_ptr<ZymCancelToken> token) : token_(std::move(token)) {}

  [[nodiscard]] const std::shared_ptr<ZymCancelToken>& token() const { return token_; }
  [[nodiscard]] bool isActive() const { return active_; }
  void end() { active_ = false; }

 private:
  std::shared_ptr<ZymCancelToken> token_;
  bool active_ = true;
};

namespace detail {

// Ends the scope when the task completes, whichever way.
template <typename T>
[[nodiscard]] QCoro::Task<T> awaitInScope(std::shared_ptr<ZymCancelScope> scope,
                                          QCoro::Task<T> task) {
  struct EndScope {
    ZymCancelScope* scope;
    ~EndScope() { scope->end(); }
  } endScope{scope.get()};
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
  } else {
    T value = co_await std::move(task);
    co_return value;
  }
}

// Calls the operation with the scope current; its synchronous part sees the token, its
// awaits keep it (http::FlowContext). A failure at once ends the scope at once.
template <typename T>
[[nodiscard]] QCoro::Task<T> startInScope(const std::shared_ptr<ZymCancelScope>& scope,
                                          const std::function<QCoro::Task<T>()>& operation) {
  const http::FlowContext::Installed installed(scope);
  try {
    return operation();
  } catch (...) {
    scope->end();
    throw;
  }
}

}  // namespace detail

template <typename T>
QCoro::Task<T> ZymCancelToken::runScoped(std::shared_ptr<ZymCancelToken> token,
                                         std::function<QCoro::Task<T>()> operation) {
  auto scope = std::make_shared<ZymCancelScope>(std::move(token));
  QCoro::Task<T> task = detail::startInScope<T>(scope, operation);
  return detail::awaitInScope<T>(std::move(scope), std::move(task));
}

}  // namespace zym
