#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace zym {

class ZymCancelToken;

// Options of an object-API call (baseRequestList).
struct ZymListRequestOptions final {
  // None: the current token of the flow.
  std::shared_ptr<ZymCancelToken> cancelToken = nullptr;
  // Query parameters, a JSON map.
  std::optional<nlohmann::ordered_json> params = std::nullopt;
};

}  // namespace zym
