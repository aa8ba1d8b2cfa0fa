#pragma once

#include "model/company_widget_kind.h"
#include "model/company_widget_positions.h"
#include "model/generated/company_widget_generated.h"

#include <memory>
#include <optional>

namespace model {

class CompanyWidgetType;

// A widget placed on an organiser's page.
class CompanyWidget : public CompanyWidgetGenerated {
 public:
  // ---- company page widgets ----
  // None when no type is set or it is not loaded.
  [[nodiscard]] std::shared_ptr<CompanyWidgetType> widgetTypeOrNull() const;
  [[nodiscard]] std::optional<ECompanyWidget> resolvedWidgetType() const;
  // One row per slot the type defines: the widget's own row there, else the type's default;
  // sorted by slot. No type: no positions.
  [[nodiscard]] SafeListPositions safePositions() const;
};

}  // namespace model
