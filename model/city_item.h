#pragma once

#include "model/generated/city_item_generated.h"

#include <QString>

namespace model {

class CityItem : public CityItemGenerated {
 public:
  // ---- Small model helpers ----
  [[nodiscard]] static QString defaultListPage() { return QStringLiteral("/city_list"); }
};

}  // namespace model
