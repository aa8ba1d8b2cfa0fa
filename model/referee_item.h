#pragma once

#include "model/generated/referee_item_generated.h"

#include <QCoroTask>

namespace model {

class RefereeItem : public RefereeItemGenerated {
 public:
  // ---- Small model helpers ----
  // Last, first and second name joined as they are.
  [[nodiscard]] QString fullName() const;
  // Whether the cached rights grant `write` on the card.
  [[nodiscard]] bool canEditPhoto() const;
  // Reloads the current user's rights on the card; nothing to do without a rights controller.
  [[nodiscard]] QCoro::Task<> refreshRights();
};

}  // namespace model
