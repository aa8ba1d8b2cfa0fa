#pragma once

#include "model/enums/client_enums.h"
#include "model/enums/e_match_status.h"

namespace model {

// Whether a request for a referee's assignments of this kind returns a match in this status:
// all of them, those neither over nor cancelled, or those over.
[[nodiscard]] bool includesMatchStatus(RefereeAssignmentKind kind, const EMatchStatus& status);

}  // namespace model
