#pragma once

#include "model/generated/friend_item_generated.h"

namespace model {

class FriendItem : public FriendItemGenerated {
 public:
  // ---- Small model helpers ----
  // The fields a list's search text is matched against.
  [[nodiscard]] QStringList searchFieldList() const override;
};

}  // namespace model
