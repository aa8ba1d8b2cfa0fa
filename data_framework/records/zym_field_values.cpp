#include "data_framework/records/zym_field_values.h"

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_field_list.h"

namespace zym {

void ZymFieldValues::bind(const ZymFieldList* fields) {
  if (fields_ == fields) return;
  fields_ = fields;
  for (Entry& entry : entries_) entry.slot = slotOf(entry.name);
  if (fields_ != nullptr) entries_.reserve(static_cast<std::size_t>(fields_->size()));
  reindex();
}

int ZymFieldValues::slotOf(const ZymDataField& field) const {
  const int slot = field.slot();
  if (fields_ != nullptr && slot >= 0 && slot < fields_->size() && fields_->at(slot) == &field) {
    return slot;
  }
  return slotOf(field.name());
}

int ZymFieldValues::slotOf(const QString& name) const {
  return fields_ != nullptr ? fields_->indexOf(name) : -1;
}

int ZymFieldValues::positionOf(int slot, const QString& name) const {
  if (slot >= 0) {
    return slot < static_cast<int>(positionBySlot_.size()) ? positionBySlot_[slot] : -1;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].slot < 0 && entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void ZymFieldValues::reindex() {
  positionBySlot_.assign(fields_ != nullptr ? fields_->size() : 0, -1);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const int slot = entries_[i].slot;
    if (slot < 0) continue;
    if (slot >= static_cast<int>(positionBySlot_.size())) positionBySlot_.resize(slot + 1, -1);
    positionBySlot_[slot] = static_cast<int>(i);
  }
}

const ZymValue* ZymFieldValues::find(const QString& name) const {
  const int position = positionOf(slotOf(name), name);
  return position < 0 ? nullptr : &entries_[position].value;
}

ZymValue* ZymFieldValues::find(const QString& name) {
  const int position = positionOf(slotOf(name), name);
  return position < 0 ? nullptr : &entries_[position].value;
}

const ZymValue* ZymFieldValues::find(const ZymDataField& field) const {
  const int position = positionOf(slotOf(field), field.name());
  return position < 0 ? nullptr : &entries_[position].value;
}

void ZymFieldValues::set(const QString& name, ZymValue value) {
  setAt(slotOf(name), name, std::move(value));
}

void ZymFieldValues::set(const ZymDataField& field, ZymValue value) {
  setAt(slotOf(field), field.name(), std::move(value));
}

void ZymFieldValues::setAt(int slot, const QString& name, ZymValue value) {
  const int position = positionOf(slot, name);
  if (position >= 0) {
    entries_[position].value = std::move(value);
    return;
  }
  if (slot >= 0) {
    if (slot >= static_cast<int>(positionBySlot_.size())) {
      positionBySlot_.resize(std::max<std::size_t>(slot + 1, fields_->size()), -1);
    }
    positionBySlot_[slot] = static_cast<int>(entries_.size());
  }
  entries_.push_back(Entry{name, std::move(value), slot});
}

bool ZymFieldValues::remove(const QString& name) {
  const int position = positionOf(slotOf(name), name);
  if (position < 0) return false;
  entries_.erase(entries_.begin() + position);
  reindex();
  return true;
}

void ZymFieldValues::clear() {
  entries_.clear();
  positionBySlot_.clear();
}

QStringList ZymFieldValues::keys() const {
  QStringList out;
  out.reserve(size());
  for (const Entry& entry : entries_) out << entry.name;
  return out;
}

bool ZymFieldValues::isUnrequested(const QString& name) const {
  return !unrequested_.isEmpty() && unrequested_.contains(name);
}

void ZymFieldValues::markUnrequested(const QString& name) {
  if (!unrequested_.contains(name)) unrequested_ << name;
}

void ZymFieldValues::unmarkUnrequested(const QString& name) {
  if (!unrequested_.isEmpty()) unrequested_.removeAll(name);
}

bool ZymFieldValues::isTableLoaded(const QString& name) const {
  return loadedTables_.contains(name);
}

void ZymFieldValues::markTableLoaded(const QString& name) {
  if (!loadedTables_.contains(name)) loadedTables_ << name;
}

}  // namespace zym
