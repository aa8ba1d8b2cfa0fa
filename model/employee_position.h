#pragma once

#include "model/generated/employee_position_generated.h"

namespace model {

class EmployeePosition : public EmployeePositionGenerated {
 public:
  // ---- Small model helpers ----
  // The position's display name; its own name until the staff screens provide theirs.
  [[nodiscard]] QString toString() const override;
};

}  // namespace model
