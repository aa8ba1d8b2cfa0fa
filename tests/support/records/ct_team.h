#pragma once

#include "tests/support/records/generated/ct_team_generated.h"

#include <memory>

namespace testrecords {

// A team of the controller tests. Written by hand over the generated declaration because its
// name is a required field, which the schema has no option for (the editing and posting
// tests check that a team without a name is refused).
class CtTeam final : public CtTeamGenerated {
 public:
  [[nodiscard]] bool isFieldRequired(const QString& field) const override {
    return field == QStringLiteral("name");
  }
};

}  // namespace testrecords
