#pragma once

#include "model/generated/palette_item_color_table_generated.h"

#include <memory>
#include <vector>

namespace model {

class PaletteItemColorTable : public PaletteItemColorTableGenerated {
 public:
  // ---- Small model helpers ----
  // By orderNumber ascending; rows with equal numbers keep their order.
  [[nodiscard]] static std::vector<std::shared_ptr<PaletteItemColorTable>> sortedByOrder(
      std::vector<std::shared_ptr<PaletteItemColorTable>> rows);
};

}  // namespace model
