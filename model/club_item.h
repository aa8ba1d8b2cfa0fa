#pragma once

#include "model/generated/club_item_generated.h"

namespace model {

class ClubItem : public ClubItemGenerated {
 public:
  // ---- Small model helpers ----
  // The fields a list's search text is matched against.
  [[nodiscard]] QStringList searchFieldList() const override;
};

}  // namespace model
