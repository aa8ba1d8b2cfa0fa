#pragma once

#include "data_framework/records/zym_data_item.h"

#include <memory>
#include <vector>

namespace zym {

// A light view over one table-part (ReferenceList) field of an owner record. It owns
// nothing: every operation reads the owner's stored row list afresh. Saved rows are never
// dropped, only marked deleted, so that the owner's JSON tells the server about them.
class ZymDataTableView {
 public:
  // Throws when the field is no ReferenceList field of the owner's type.
  ZymDataTableView(ZymDataItem& owner, QString fieldName);

  [[nodiscard]] ZymDataItem& owner() const { return owner_; }
  [[nodiscard]] const QString& fieldName() const { return fieldName_; }
  [[nodiscard]] const ZymItemType& rowType() const { return rowType_; }

  // The owner's stored list itself, deleted-marked rows included.
  [[nodiscard]] ZymRecordListPtr allRows() const;
  // The rows not marked deleted, in order.
  [[nodiscard]] ZymRecordList activeRows() const;
  [[nodiscard]] int length() const;
  // Whether allRows (deleted-marked rows included) has no row.
  [[nodiscard]] bool isEmpty() const;
  [[nodiscard]] bool isNotEmpty() const { return !isEmpty(); }

  // Gives an empty row a new id and the owner's id as ownerId (when the row type has
  // that field), then appends it.
  void addRow(const ZymDataItemPtr& row);
  // As addRow at an index from 0 to the list's length; throws std::out_of_range outside.
  void insertRow(int index, const ZymDataItemPtr& row);
  // A saved row is marked deleted and stays; any other row is dropped (matched by record
  // equality). False when no row was found. Throws for a row type without provider.
  bool removeRow(const ZymDataItemPtr& row);
  // Removes every row as removeRow does: saved rows stay, marked deleted.
  void clear();

 private:
  [[nodiscard]] ZymRecordListPtr storedList() const;
  void prepareRow(const ZymDataItemPtr& row) const;
  void writeBack(ZymRecordListPtr list) const;

  ZymDataItem& owner_;
  QString fieldName_;
  ZymItemType rowType_;
};

// The typed form that declarations hand out for their table parts.
template <class T = ZymDataItem>
class ZymDataTable final : public ZymDataTableView {
 public:
  using ZymDataTableView::ZymDataTableView;

  // The rows not marked deleted, typed.
  [[nodiscard]] std::vector<std::shared_ptr<T>> rows() const {
    std::vector<std::shared_ptr<T>> out;
    for (const ZymDataItemPtr& row : activeRows()) {
      if (auto typed = std::dynamic_pointer_cast<T>(row)) out.push_back(std::move(typed));
    }
    return out;
  }
};

}  // namespace zym
