#pragma once

#include "model/generated/palette_item_generated.h"

#include <memory>

namespace model {

class PaletteItem : public PaletteItemGenerated {
 public:
  // ---- Small model helpers ----
  // A copy as a new record that belongs to the given banner theme.
  [[nodiscard]] std::shared_ptr<PaletteItem> cloneForOwner(const zym::ZymDataItemPtr& theme) const;
};

}  // namespace model
