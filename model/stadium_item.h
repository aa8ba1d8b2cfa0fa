#pragma once

#include "model/generated/stadium_item_generated.h"

#include <QCoroTask>
#include <QStringList>

namespace model {

class StadiumItem : public StadiumItemGenerated {
 public:
  // ---- Small model helpers ----
  // The fields a list's search text is matched against.
  [[nodiscard]] QStringList searchFieldList() const override;
  // Reads the stadium again by its id with these references loaded.
  [[nodiscard]] QCoro::Task<> refreshReferents(QStringList referenceFields);
};

}  // namespace model
