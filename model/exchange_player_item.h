#pragma once

#include "model/generated/exchange_player_item_generated.h"

#include <memory>
#include <vector>

namespace model {

class PlayerItem;

// A player row of an imported outside tournament.
class ExchangePlayerItem : public ExchangePlayerItemGenerated {
 public:
  // ---- Small model helpers ----
  // The stored names, swapped while the current outside tournament mixes them up.
  [[nodiscard]] QString firstName() const;
  [[nodiscard]] QString lastName() const;

  // Player cards found to match this row (not stored).
  std::vector<std::shared_ptr<PlayerItem>> matchingPlayers;
};

}  // namespace model
