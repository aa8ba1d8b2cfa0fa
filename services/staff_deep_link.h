#pragma once

#include <QString>

namespace services::staff_deep_link {

// Captures a coach ("/coach") or referee ("/referee") card link whose id is a GUID into the
// pending start link. With `keepCaptured` an already captured card of the same kind stays.
// True when captured.
bool captureStaffDeepLink(const QString& route, const QString& id, bool keepCaptured = false);

}  // namespace services::staff_deep_link
