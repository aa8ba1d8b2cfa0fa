#pragma once

#include "tests/support/records/generated/team_generated.h"

namespace testrecords {

// The team of the record tests. Written by hand over the generated declaration because some
// of its fields are required, which the schema has no option for (the validation tests check
// the messages of the fields left empty).
class Team final : public TeamGenerated {
 public:
  [[nodiscard]] bool isFieldRequired(const QString& field) const override {
    return field == QStringLiteral("name") || field == QStringLiteral("rank") ||
           field == QStringLiteral("status") || field == QStringLiteral("players");
  }
};

}  // namespace testrecords
