#pragma once

#include "tests/support/records/generated/ct_club_player_generated.h"

namespace testrecords {

// A player row of a club in the table-part controller tests. Written by hand over the
// generated declaration because its name is a required field, which the schema has no option
// for (the tests check that a row without a name is refused).
class CtClubPlayer final : public CtClubPlayerGenerated {
 public:
  [[nodiscard]] bool isFieldRequired(const QString& field) const override {
    return field == QStringLiteral("name");
  }
};

}  // namespace testrecords
