#pragma once

#include "model/generated/coach_item_generated.h"

namespace model {

class CoachItem : public CoachItemGenerated {
 public:
  // ---- Small model helpers ----
  // The body sent to the server carries the names normalised.
  [[nodiscard]] nlohmann::ordered_json toJson(const QStringList& excludeFields = {}) const override;
  // The card's author, or a user granted `write` on it.
  [[nodiscard]] bool canEditPhoto() const;
};

}  // namespace model
