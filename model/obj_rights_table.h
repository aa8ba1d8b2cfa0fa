#pragma once

#include "data_framework/records/zym_data_item.h"

#include <vector>

namespace model {

// The current user's rights on one object, as the rights controller caches them. Only what
// the model's rules read: the object and its rows of (EAccessRights value, granted).
struct ObjRight {
  int kind = 0;
  bool granted = false;
};

struct ObjRightsTable {
  // EAccessRights `write`.
  static constexpr int kWrite = 1;

  zym::ZymDataItemPtr object;
  std::vector<ObjRight> rights;

  // Whether a row of that kind is granted (false when there is none).
  [[nodiscard]] bool isGranted(int kind) const {
    for (const ObjRight& right : rights) {
      if (right.kind == kind && right.granted) return true;
    }
    return false;
  }
};

}  // namespace model
