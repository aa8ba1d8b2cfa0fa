#pragma once

#include "data_framework/records/zym_data_item.h"

#include <nlohmann/json.hpp>

namespace backend {

// One stored record during a read: its stored map and, for registered types, the typed
// record filled from it.
struct ReadRow final {
  nlohmann::ordered_json json;
  zym::ZymDataItemPtr record;  // null for types not registered
};

}  // namespace backend
