#pragma once

#include "data_framework/records/zym_data_item.h"

#include <memory>
#include <vector>

namespace model {

class EAccessRights;

// One kind of right on an object and whether it is granted.
struct ObjRight final {
  std::shared_ptr<const EAccessRights> right;
  bool granted = false;
};

// The rights of the current user on one object. The rights cache and its loading belong to
// the rights subsystem; this is the value it hands out.
struct ObjRightsTable final {
  zym::ZymDataItemPtr object;
  std::vector<ObjRight> rows;

  // Whether a row of that kind is granted (false when there is none). Rows are compared
  // as values of EAccessRights only: type and integer decide.
  [[nodiscard]] bool getRightFromType(const EAccessRights& right) const;
};

}  // namespace model
