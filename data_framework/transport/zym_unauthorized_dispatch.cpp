#include "data_framework/transport/zym_unauthorized_dispatch.h"

#include <deque>
#include <optional>

#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

namespace zym {
namespace {

// Routed exceptions are recognised by the address of the thrown object; the table keeps the
// last ones alive so an address cannot be reused by another exception while listed.
constexpr std::size_t kRoutedMemory = 32;
constexpr auto kHandlerInterval = std::chrono::seconds(10);

struct DispatchState {
  ZymUnauthorizedDispatch::Handler handler;
  ZymUnauthorizedDispatch::Clock clock;
  std::optional<QString> lastRoutedToken;
  std::optional<std::chrono::system_clock::time_point> lastRoutedAt;
  std::deque<std::exception_ptr> routed;
};

// Kept by the current data context.
DispatchState& state() { return runtime::ContextSlots::current().get<DispatchState>(); }

std::chrono::system_clock::time_point now() {
  return state().clock ? state().clock() : std::chrono::system_clock::now();
}

const void* addressOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

void reportHandlerFailure(const std::exception_ptr& failure) {
  runtime::debugPrint(QStringLiteral("[zym_data] обработчик 401 упал: ") +
                      runtime::exceptionMessage(failure) + QStringLiteral("\n") +
                      runtime::exceptionTypeName(failure));
}

[[nodiscard]] QCoro::Task<> awaitHandler(QCoro::Task<> running) {
  try {
    co_await std::move(running);
  } catch (...) {
    reportHandlerFailure(std::current_exception());
  }
}

}  // namespace

void ZymUnauthorizedDispatch::setHandler(Handler handler) { state().handler = std::move(handler); }

void ZymUnauthorizedDispatch::setClock(Clock clock) { state().clock = std::move(clock); }

void ZymUnauthorizedDispatch::route(const std::exception_ptr& failure, const QString& currentToken,
                                    bool isAnonymous, const QString& requestToken) {
  DispatchState& dispatch = state();
  if (!dispatch.handler || requestToken.isEmpty()) {
    return;
  }
  if (requestToken != currentToken) {
    runtime::debugPrint(
        QStringLiteral("[zym_data] 401 на запрос прежней сессии — текущую не трогаем"));
    return;
  }
  if (isAnonymous) {
    return;
  }
  dispatch.routed.push_back(failure);
  if (dispatch.routed.size() > kRoutedMemory) {
    dispatch.routed.pop_front();
  }
  const auto at = now();
  if (dispatch.lastRoutedToken == requestToken && dispatch.lastRoutedAt &&
      at - *dispatch.lastRoutedAt < kHandlerInterval) {
    return;
  }
  dispatch.lastRoutedToken = requestToken;
  dispatch.lastRoutedAt = at;

  std::optional<ZymApiException> expired;
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& e) {
    expired = e;
  } catch (...) {
    return;
  }
  try {
    auto running = awaitHandler(dispatch.handler(*expired));
    Q_UNUSED(running);
  } catch (...) {
    reportHandlerFailure(std::current_exception());
  }
}

bool ZymUnauthorizedDispatch::isRouted(const std::exception& failure) {
  for (const auto& routed : state().routed) {
    if (addressOf(routed) == &failure) {
      return true;
    }
  }
  return false;
}

}  // namespace zym
