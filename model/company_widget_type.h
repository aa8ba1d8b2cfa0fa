#pragma once

#include "model/company_widget_kind.h"
#include "model/company_widget_positions.h"
#include "model/generated/company_widget_type_generated.h"

#include <optional>
#include <vector>

namespace model {

// The kind of an organiser page widget and the default values of its slots.
class CompanyWidgetType : public CompanyWidgetTypeGenerated {
 public:
  // ---- company page widgets ----
  [[nodiscard]] std::optional<ECompanyWidget> widgetTypeOrNull() const;
  // The kind, main when the name is no known kind.
  [[nodiscard]] ECompanyWidget widgetType() const;
  // A new position record (state create) per row of the type's positions, in table order.
  [[nodiscard]] std::vector<CompanyWidgetPositionsPtr> defaultPositions() const;
};

}  // namespace model
