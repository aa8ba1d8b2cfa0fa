#pragma once

#include "model/company_widget_kind.h"
#include "model/generated/company_widget_positions_generated.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace model {

// One numbered slot of an organiser page widget.
class CompanyWidgetPositions : public CompanyWidgetPositionsGenerated {
 public:
  // ---- company page widgets ----
  // The kind of the row's owner (a placed widget or a widget type); none when the owner is
  // of another class or is not loaded.
  [[nodiscard]] std::optional<ECompanyWidget> widgetType() const;
};

using CompanyWidgetPositionsPtr = std::shared_ptr<CompanyWidgetPositions>;

// Widget positions indexed by slot number, not by place in the list. Reading a slot that no
// row has gives a placeholder (position -1, never stored); writing such a slot changes
// nothing. Iteration and sorting act on the rows in list order.
class SafeListPositions final {
 public:
  using Factory = std::function<CompanyWidgetPositionsPtr()>;

  explicit SafeListPositions(std::vector<CompanyWidgetPositionsPtr> rows = {},
                             Factory placeholder = defaultPlaceholder());

  [[nodiscard]] static Factory defaultPlaceholder();

  // The first row at that slot, or a fresh placeholder.
  [[nodiscard]] CompanyWidgetPositionsPtr operator[](std::int64_t slot) const;
  // Replaces the first row at that slot; nothing when no row has it.
  void set(std::int64_t slot, CompanyWidgetPositionsPtr row);
  void add(CompanyWidgetPositionsPtr row) { rows_.push_back(std::move(row)); }
  void addAll(const std::vector<CompanyWidgetPositionsPtr>& rows);
  // Truncates, or appends placeholders.
  void setLength(std::size_t length);
  void sortByPosition();

  [[nodiscard]] std::size_t size() const { return rows_.size(); }
  [[nodiscard]] bool empty() const { return rows_.empty(); }
  [[nodiscard]] auto begin() const { return rows_.begin(); }
  [[nodiscard]] auto end() const { return rows_.end(); }
  [[nodiscard]] const std::vector<CompanyWidgetPositionsPtr>& rows() const { return rows_; }

 private:
  std::vector<CompanyWidgetPositionsPtr> rows_;
  Factory placeholder_;
};

// SafeListPositionsX::toSafeListPositions.
[[nodiscard]] SafeListPositions toSafeListPositions(std::vector<CompanyWidgetPositionsPtr> rows);

}  // namespace model
