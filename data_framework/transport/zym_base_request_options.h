#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "data_framework/transport/zym_headers.h"
#include "data_framework/transport/zym_retry.h"

namespace zym {

// Options of a single named call (baseRequest).
struct ZymBaseRequestOptions final {
  std::optional<ZymHeaders> headers = std::nullopt;
  // A JSON map: the query of a GET, the body of a POST.
  std::optional<nlohmann::ordered_json> params = std::nullopt;
  // Connect and receive time-out; none: 15 s and 120 s.
  std::optional<std::chrono::milliseconds> timeout = std::nullopt;
  bool autoRepeat = false;
  int autoRepeatCount = 1000;
  ZymOnRetry onRetry = {};
  // The request log shows only the keys of params (social sign-in payloads).
  bool maskAllParams = false;
};

}  // namespace zym
