#pragma once

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_value.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zym {

// How a date that heads a group is shown.
enum class PartOfDate { second, minute, hour, day, month, year };

// The items of a list that share the value of a grouping field (or, with an empty field
// name, all items of an ungrouped list).
class DataGroup final {
 public:
  DataGroup(ZymRecordList items, QString fieldName,
            std::optional<PartOfDate> partOfDate = std::nullopt)
      : items_(std::move(items)), partOfDate_(partOfDate), fieldName_(std::move(fieldName)) {}

  [[nodiscard]] const ZymRecordList& items() const { return items_; }
  [[nodiscard]] std::optional<PartOfDate> partOfDate() const { return partOfDate_; }
  [[nodiscard]] const QString& fieldName() const { return fieldName_; }

  // The grouping field of the first item: the referent of a reference kind, the value of a
  // plain kind; null for an empty group, other kinds and any failure.
  [[nodiscard]] ZymValue groupValue() const;
  // The value as text (a date in the pattern of partOfDate); "error" when that fails.
  [[nodiscard]] QString groupName() const;

 private:
  ZymRecordList items_;
  std::optional<PartOfDate> partOfDate_;
  QString fieldName_;
};

// One flat position of a grouped list: a group's divider or one of its items.
struct DataGroupElement final {
  const DataGroup* group = nullptr;
  bool divider = false;
  // The group value for a divider, the item for an item.
  ZymValue value;
};

// Maps the flat positions of a list view to dividers and items, group after group.
class DataGroupList final {
 public:
  DataGroupList() = default;
  explicit DataGroupList(std::vector<DataGroup> groups, bool needDivider = false);

  [[nodiscard]] const std::vector<DataGroup>& groups() const { return groups_; }
  [[nodiscard]] bool needDivider() const { return needDivider_; }
  [[nodiscard]] int length() const { return length_; }
  // Throws std::out_of_range "index <position> out of range" past either end.
  [[nodiscard]] DataGroupElement getElemet(int position) const;

 private:
  bool needDivider_ = false;
  std::vector<DataGroup> groups_;
  // (first, last) flat position of each group, in group order.
  std::vector<std::pair<int, int>> ranges_;
  int length_ = 0;
};

// The language dates of group keys and names are formatted in; the system's by default.
[[nodiscard]] QString dataGroupLanguageCode();
void setDataGroupLanguageCode(const QString& code);

// Groups the items by the field: equal keys (a date field: its day as "dd.MM.yyyy", empty
// for an empty date) form one group; groups keep the order of their first item. An item
// equal to one already taken is skipped (and logged).
[[nodiscard]] std::vector<DataGroup> groupsByFieldName(const ZymRecordList& items,
                                                       const QString& fieldName);

// The groups a list view shows: one divider-less group without a field, else the groups
// of that field with dividers.
[[nodiscard]] DataGroupList dataGroupsOf(const ZymRecordList& items,
                                         const std::optional<QString>& fieldName);

}  // namespace zym
