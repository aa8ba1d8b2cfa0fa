#include "model/enums/referee_assignment_kind.h"

namespace model {

bool includesMatchStatus(RefereeAssignmentKind kind, const EMatchStatus& status) {
  const bool over = status.is(EMatchStatus::Code::over);
  switch (kind) {
    case RefereeAssignmentKind::all:
      return true;
    case RefereeAssignmentKind::open:
      return !over && !status.is(EMatchStatus::Code::cancelled);
    case RefereeAssignmentKind::over:
      return over;
  }
  return true;
}

}  // namespace model
