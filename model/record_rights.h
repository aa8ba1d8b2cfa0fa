#pragma once

#include "model/obj_rights_table.h"

#include <QCoroTask>

namespace model {

// The current user's cached rights on a record; an empty table for the record while no rights
// controller is registered.
[[nodiscard]] ObjRightsTable rightsOf(const zym::ZymDataItem& record);
// Reloads them; nothing to do while no rights controller is registered.
[[nodiscard]] QCoro::Task<> refreshRightsOf(zym::ZymDataItemPtr record);

}  // namespace model
