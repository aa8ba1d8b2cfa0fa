#pragma once

#include <QCoroTask>
#include <chrono>
#include <memory>

namespace zym {

class ZymCancelToken;

// Sleeps on the retry clock (ZymRetryClock::sleep) unless the token is cancelled: a cancel
// before or during the wait ends it at once with ZymOperationCancelled, however long the
// sleep would still take. Without a token it is a plain sleep.
[[nodiscard]] QCoro::Task<> zymSleepUnlessCancelled(std::chrono::milliseconds delay,
                                                    std::shared_ptr<ZymCancelToken> token);

}  // namespace zym
