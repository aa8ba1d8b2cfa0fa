#include "data_framework/records/zym_field_list.h"

#include "data_framework/records/zym_data_field.h"

namespace zym {

void ZymFieldList::add(FieldPtr field) {
  const int existing = indexOf(field->name());
  if (existing >= 0) {
    field->slot_ = existing;
    fields_[existing] = std::move(field);
    return;
  }
  const int position = size();
  field->slot_ = position;
  byName_.insert(field->name(), position);
  byUtf8Name_.emplace(field->name().toStdString(), position);
  fields_.push_back(std::move(field));
}

void ZymFieldList::clear() {
  fields_.clear();
  byName_.clear();
  byUtf8Name_.clear();
}

QStringList ZymFieldList::names() const {
  QStringList out;
  out.reserve(size());
  for (const FieldPtr& field : fields_) out << field->name();
  return out;
}

int ZymFieldList::indexOf(const QString& name) const { return byName_.value(name, -1); }

int ZymFieldList::indexOf(std::string_view utf8Name) const {
  const auto found = byUtf8Name_.find(utf8Name);
  return found == byUtf8Name_.end() ? -1 : found->second;
}

const ZymDataField* ZymFieldList::find(const QString& name) const {
  const int position = indexOf(name);
  return position < 0 ? nullptr : fields_[position].get();
}

const ZymDataField* ZymFieldList::find(std::string_view utf8Name) const {
  const int position = indexOf(utf8Name);
  return position < 0 ? nullptr : fields_[position].get();
}

}  // namespace zym
