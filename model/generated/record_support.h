#pragma once

// Small helpers the generated record declarations share; kept out of the generated text so
// that each declaration's accessors stay one line.

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"

#include <QString>

#include <memory>

namespace model {

// The record a typed reference field points to: the cached one, else a new empty record of
// the target type (never null, as the generic getReferent promises).
template <class T>
[[nodiscard]] std::shared_ptr<T> referentAs(const zym::ZymDataItem& owner,
                                            zym::ZymFieldSlot field) {
  if (auto typed = std::dynamic_pointer_cast<T>(owner.getReferent(field))) return typed;
  return std::make_shared<T>();
}

// A fresh view over a table part; changes through it change the owner's rows.
template <class T>
[[nodiscard]] zym::ZymDataTable<T> tableOf(const zym::ZymDataItem& owner, zym::ZymFieldSlot field) {
  return zym::ZymDataTable<T>(const_cast<zym::ZymDataItem&>(owner), field.name());
}

// A predefined record: only its fixed id, in document state predefined; a new instance on
// every call so that callers may change what they get.
template <class T>
[[nodiscard]] std::shared_ptr<T> predefinedRecord(const QString& id) {
  auto record = std::make_shared<T>();
  record->setFieldValue(QStringLiteral("id"), id);
  record->setDocState(zym::ZymDataItemDocState::predefined);
  return record;
}

// What a record that reads its date-only fields as calendar days gives for `name`: for a
// Date field with the date part alone, the local midnight of the stored year, month and
// day; every other value unchanged.
[[nodiscard]] zym::ZymValue calendarDateValue(const zym::ZymDataItem& record, const QString& name,
                                              zym::ZymValue value);
// The getter of such a date-only field: the local midnight of the stored day.
[[nodiscard]] datetime::DateTime calendarDay(const zym::ZymValue& stored);

}  // namespace model
