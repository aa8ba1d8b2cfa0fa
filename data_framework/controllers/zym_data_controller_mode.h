#pragma once

#include "data_framework/records/zym_data_item.h"

namespace zym {

// Where a controller's data lives: on the server or in the device store.
struct ZymDataControllerMode final {
  ZymDataStorageType storageType = ZymDataStorageType::server;

  [[nodiscard]] bool operator==(const ZymDataControllerMode&) const = default;
};

// The mode of a controller made without one.
inline constexpr ZymDataControllerMode defaultDataControllerMode{ZymDataStorageType::server};
inline constexpr ZymDataControllerMode localDataControllerMode{ZymDataStorageType::local};

}  // namespace zym
