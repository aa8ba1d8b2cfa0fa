#pragma once

#include "platform/engine/method_channel.h"
#include "tests/support/event_loop.h"

#include <memory>
#include <optional>

namespace runnertest {

// Calls a method from the application's side and runs the event loop until the reply is in;
// an error "no_reply" when none comes.
inline engine::MethodReply callAndWait(const engine::MethodChannel& channel,
                                       const QString& method) {
  auto reply = std::make_shared<std::optional<engine::MethodReply>>();
  channel.invokeMethod(method, QVariant(),
                       [reply](engine::MethodReply answer) { *reply = std::move(answer); });
  if (!testsupport::waitUntil([&] { return reply->has_value(); })) {
    return engine::MethodReply::error(QStringLiteral("no_reply"));
  }
  return std::move(**reply);
}

}  // namespace runnertest
