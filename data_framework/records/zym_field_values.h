#pragma once

#include "data_framework/records/zym_value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zym {

class ZymDataField;
class ZymFieldList;

// The value set of one record. A field is set exactly when its name is a key here; keys
// keep the order in which they were first set. Bound to its type's field list, values of
// declared fields are found by position without hashing; names outside the field list
// (model code may keep extra values) are found by name.
class ZymFieldValues final {
 public:
  ZymFieldValues() = default;
  explicit ZymFieldValues(const ZymFieldList* fields) : fields_(fields) {}

  // Binds an unbound value set to the field list of its type (values already held keep
  // their keys).
  void bind(const ZymFieldList* fields);
  [[nodiscard]] const ZymFieldList* fieldList() const { return fields_; }

  [[nodiscard]] bool contains(const QString& name) const { return find(name) != nullptr; }
  [[nodiscard]] const ZymValue* find(const QString& name) const;
  [[nodiscard]] ZymValue* find(const QString& name);
  void set(const QString& name, ZymValue value);
  bool remove(const QString& name);
  void clear();
  // The keys in the order they were first set.
  [[nodiscard]] QStringList keys() const;
  [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }
  [[nodiscard]] bool isEmpty() const { return entries_.empty(); }

  // Fast access for a field of the bound list (falls back to the name otherwise).
  [[nodiscard]] const ZymValue* find(const ZymDataField& field) const;
  void set(const ZymDataField& field, ZymValue value);

  // Fields that a partial read did not request, in the order they were marked.
  [[nodiscard]] const QStringList& unrequestedFields() const { return unrequested_; }
  [[nodiscard]] bool isUnrequested(const QString& name) const;
  void markUnrequested(const QString& name);
  void unmarkUnrequested(const QString& name);

  // True while the owner is rebuilt from JSON this client wrote itself.
  [[nodiscard]] bool isRestoring() const { return restoring_; }
  void setRestoring(bool restoring) { restoring_ = restoring; }

  // Table-part fields whose rows were loaded into this record.
  [[nodiscard]] const QStringList& loadedTables() const { return loadedTables_; }
  [[nodiscard]] bool isTableLoaded(const QString& name) const;
  void markTableLoaded(const QString& name);

 private:
  struct Entry {
    QString name;
    ZymValue value;
    int slot;  // position in the bound field list, -1 for other names
  };

  [[nodiscard]] int slotOf(const ZymDataField& field) const;
  [[nodiscard]] int slotOf(const QString& name) const;
  [[nodiscard]] int positionOf(int slot, const QString& name) const;
  void setAt(int slot, const QString& name, ZymValue value);
  void reindex();

  const ZymFieldList* fields_ = nullptr;
  std::vector<Entry> entries_;
  std::vector<int> positionBySlot_;
  QStringList unrequested_;
  QStringList loadedTables_;
  bool restoring_ = false;
};

}  // namespace zym
