#pragma once

#include "platform/http/http_failure.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zym {

// What failed on the wire, as the HTTP client classifies a failed call; one definition,
// shared with the HTTP client.
using ZymHttpFailureKind = http::HttpFailureKind;

// Internal codes carried in ZymApiError::code besides HTTP statuses (and besides the error
// codes of sign-in answers, which are taken over as they come).
namespace zym_api_code {
inline constexpr int unexpected = 0;          // not an HTTP client failure; message is its text
inline constexpr int networkFailure = 1;      // HTTP client failure of a list call, no status
inline constexpr int transferTimeout = 2;     // receive or send time-out of a list call
inline constexpr int unexpectedAnswer = 3;    // an answer that is neither list nor map
inline constexpr int validationFailed = 999;  // a record failed validation; nothing was sent
}  // namespace zym_api_code

// The message that goes with zym_api_code::transferTimeout.
inline constexpr const char* kTransferTimeoutMessage = "Timeout while receiving or sending data";

// One failure of a call to the back-end. Every field may be absent: an error built from a
// sign-in answer carries only its code, a transport failure of a single call has no code.
struct ZymApiError final {
  std::optional<ZymHttpFailureKind> errorType = std::nullopt;
  std::optional<int> code = std::nullopt;
  std::optional<QString> message = std::nullopt;
  // The machine-readable code of a 409 refusal (JSON key "code").
  std::optional<QString> serverCode = std::nullopt;
  // When a 409 refusal may be retried (JSON key "retryAfterMs").
  std::optional<std::int64_t> retryAfterMs = std::nullopt;
};

}  // namespace zym
