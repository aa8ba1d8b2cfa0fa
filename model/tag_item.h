#pragma once

#include "model/generated/tag_item_generated.h"

namespace model {

class TagItem : public TagItemGenerated {
 public:
  // ---- Small model helpers ----
  // The fields a list's search text is matched against.
  [[nodiscard]] QStringList searchFieldList() const override;
};

}  // namespace model
