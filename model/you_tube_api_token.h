#pragma once

#include "model/generated/you_tube_api_token_generated.h"

namespace model {

// The organiser's authorisation on the outside video platform.
class YouTubeAPIToken : public YouTubeAPITokenGenerated {
 public:
  // ---- broadcast screen links ----
  // As any record; an empty "accessToken" is taken from the platform's own "access_token".
  void fromJson(const nlohmann::ordered_json& json) override;
};

}  // namespace model
