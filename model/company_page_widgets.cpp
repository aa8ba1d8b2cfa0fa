#include "model/company_widget.h"
#include "model/company_widget_positions.h"
#include "model/company_widget_type.h"
#include "model/company_widget_type_positions.h"
#include "model/id_text.h"

#include <algorithm>
#include <map>

namespace model {

namespace {

void sortRows(std::vector<CompanyWidgetPositionsPtr>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->position() < b->position(); });
}

}  // namespace

std::optional<ECompanyWidget> CompanyWidgetPositions::widgetType() const {
  const auto owner = getReferentOrNull(QStringLiteral("ownerId"));
  if (const auto widget = std::dynamic_pointer_cast<CompanyWidget>(owner)) {
    return widget->resolvedWidgetType();
  }
  if (const auto type = std::dynamic_pointer_cast<CompanyWidgetType>(owner)) {
    return type->widgetTypeOrNull();
  }
  return std::nullopt;
}

SafeListPositions::SafeListPositions(std::vector<CompanyWidgetPositionsPtr> rows,
                                     Factory placeholder)
    : rows_(std::move(rows)), placeholder_(std::move(placeholder)) {}

SafeListPositions::Factory SafeListPositions::defaultPlaceholder() {
  return [] {
    auto row = std::make_shared<CompanyWidgetPositions>();
    row->setPosition(-1);
    return row;
  };
}

CompanyWidgetPositionsPtr SafeListPositions::operator[](std::int64_t slot) const {
  for (const auto& row : rows_) {
    if (row->position() == slot) return row;
  }
  return placeholder_();
}

void SafeListPositions::set(std::int64_t slot, CompanyWidgetPositionsPtr row) {
  for (auto& existing : rows_) {
    if (existing->position() == slot) {
      existing = std::move(row);
      return;
    }
  }
}

void SafeListPositions::addAll(const std::vector<CompanyWidgetPositionsPtr>& rows) {
  rows_.insert(rows_.end(), rows.begin(), rows.end());
}

void SafeListPositions::setLength(std::size_t length) {
  while (rows_.size() > length) rows_.pop_back();
  while (rows_.size() < length) rows_.push_back(placeholder_());
}

void SafeListPositions::sortByPosition() { sortRows(rows_); }

SafeListPositions toSafeListPositions(std::vector<CompanyWidgetPositionsPtr> rows) {
  return SafeListPositions(std::move(rows));
}

std::optional<ECompanyWidget> CompanyWidgetType::widgetTypeOrNull() const {
  return tryParseCompanyWidget(name());
}

ECompanyWidget CompanyWidgetType::widgetType() const {
  return widgetTypeOrNull().value_or(ECompanyWidget::main);
}

std::vector<CompanyWidgetPositionsPtr> CompanyWidgetType::defaultPositions() const {
  std::vector<CompanyWidgetPositionsPtr> result;
  for (const auto& row : positions().rows()) {
    auto position = std::make_shared<CompanyWidgetPositions>();
    position->newRecord();
    position->setValue(row->value());
    position->setPosition(row->position());
    result.push_back(std::move(position));
  }
  return result;
}

std::shared_ptr<CompanyWidgetType> CompanyWidget::widgetTypeOrNull() const {
  if (!holdsId(widgetTypeId())) return nullptr;
  return std::dynamic_pointer_cast<CompanyWidgetType>(
      getReferentOrNull(QStringLiteral("widgetTypeId")));
}

std::optional<ECompanyWidget> CompanyWidget::resolvedWidgetType() const {
  const auto type = widgetTypeOrNull();
  if (!type) return std::nullopt;
  return type->widgetTypeOrNull();
}

SafeListPositions CompanyWidget::safePositions() const {
  const auto type = widgetTypeOrNull();
  std::vector<CompanyWidgetPositionsPtr> defaults =
      type ? type->defaultPositions() : std::vector<CompanyWidgetPositionsPtr>{};
  sortRows(defaults);
  std::vector<CompanyWidgetPositionsPtr> own = positions().rows();
  sortRows(own);

  std::map<std::int64_t, CompanyWidgetPositionsPtr> ownBySlot;
  for (const auto& row : own) ownBySlot[row->position()] = row;  // the last one wins
  std::vector<std::int64_t> slotOrder;
  std::map<std::int64_t, CompanyWidgetPositionsPtr> defaultBySlot;
  for (const auto& row : defaults) {
    if (!defaultBySlot.contains(row->position())) slotOrder.push_back(row->position());
    defaultBySlot[row->position()] = row;
  }
  std::vector<CompanyWidgetPositionsPtr> result;
  for (const std::int64_t slot : slotOrder) {
    const auto mine = ownBySlot.find(slot);
    result.push_back(mine != ownBySlot.end() ? mine->second : defaultBySlot[slot]);
  }
  sortRows(result);
  return SafeListPositions(std::move(result));
}

}  // namespace model
