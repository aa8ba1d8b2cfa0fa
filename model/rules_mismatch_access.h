#pragma once

#include "model/obj_rights_table.h"

#include <QString>

#include <vector>

namespace model {

class MatchItem;
struct MatchRulesMismatch;

// Whether the user may be offered to settle a rules mismatch: a granted write right on the
// match's tournament or stage, or authorship of the tournament, the stage or one of the two
// rule sets. A write right on the match itself is not enough.
[[nodiscard]] bool canOfferRulesMismatchWarning(const QString& userId,
                                                const std::vector<ObjRightsTable>& rights,
                                                const MatchItem& match,
                                                const MatchRulesMismatch& mismatch);

}  // namespace model
