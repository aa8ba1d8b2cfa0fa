#pragma once

#include "model/generated/player_uniform_color_generated.h"

#include <cstdint>
#include <optional>

namespace model {

class PlayerUniformColor final : public PlayerUniformColorGenerated {
 public:
  ~PlayerUniformColor() override;

  // -- Team kit colours --
  // The colour of each part as 32-bit ARGB; none only when the field holds 0.
  [[nodiscard]] std::optional<std::uint32_t> jerseyColorValue() const;
  [[nodiscard]] std::optional<std::uint32_t> shortsColorValue() const;
  [[nodiscard]] std::optional<std::uint32_t> socksColorValue() const;
};

}  // namespace model
