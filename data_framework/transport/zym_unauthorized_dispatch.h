#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>

#include "data_framework/transport/zym_api_exception.h"

namespace zym {

// Hands a 401 answer of the object API to the application's handler of an expired sign-in,
// but only for the sign-in that is current and not anonymous, and at most once per 10 s for
// one token: answers to requests of an earlier sign-in never end the present one. The handler,
// clock and what was routed belong to the current data context.
class ZymUnauthorizedDispatch final {
 public:
  // Takes the 401 failure; may complete later. Its failures are logged.
  using Handler = std::function<QCoro::Task<>(ZymApiException failure)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static void setHandler(Handler handler);
  // None restores the system clock.
  static void setClock(Clock clock);

  // `failure` must hold a ZymApiException; it is marked as routed when it reaches the
  // handler's throttle (isRouted), whether or not the handler runs again.
  static void route(const std::exception_ptr& failure, const QString& currentToken,
                    bool isAnonymous, const QString& requestToken);
  // Whether route() took this very exception object (as caught from the thrown failure).
  [[nodiscard]] static bool isRouted(const std::exception& failure);

  ZymUnauthorizedDispatch() = delete;
};

}  // namespace zym
