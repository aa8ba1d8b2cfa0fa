#include "data_framework/records/zym_enum.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"

#include <unordered_map>

namespace zym {

namespace {

// The values belong to the registry of the current context, as the types themselves do.
std::unordered_map<ZymItemType, ZymEnumValues>& listAllValues() {
  return ZymDataClient::client().enumValues();
}

}  // namespace

void ZymEnumValues::add(ZymEnumPtr value) {
  for (ZymEnumPtr& existing : values_) {
    if (existing->value() == value->value()) {
      existing = std::move(value);
      return;
    }
  }
  values_.push_back(std::move(value));
}

ZymEnumPtr ZymEnumValues::find(std::int64_t value) const {
  for (const ZymEnumPtr& candidate : values_) {
    if (candidate->value() == value) return candidate;
  }
  return nullptr;
}

bool ZymEnum::equal(const ZymDataItem& other) const {
  if (typeid(*this) != typeid(other)) return false;
  return static_cast<const ZymEnum&>(other).value_ == value_;
}

std::size_t ZymEnum::hashCode() const { return std::hash<std::int64_t>()(value_); }

void ZymEnum::storeValues(const ZymItemType& type, ZymEnumValues values) {
  listAllValues()[type] = std::move(values);
}

const ZymEnumValues& ZymEnum::allOf(const ZymItemType& type) {
  const auto& all = listAllValues();
  const auto found = all.find(type);
  if (found == all.end()) {
    throw ZymDataException(
        QStringLiteral("Enumeration %1 has no values: it was never initialised").arg(type.name()));
  }
  return found->second;
}

bool ZymEnum::hasValues(const ZymItemType& type) { return listAllValues().contains(type); }

ZymEnumPtr ZymEnum::fromValue(const ZymItemType& type, std::int64_t value) {
  const ZymEnumValues& values = allOf(type);
  if (ZymEnumPtr found = values.find(value)) return found;
  if (ZymEnumPtr zero = values.find(0)) return zero;
  throw ZymDataException(
      QStringLiteral("Enumeration %1 has no value %2 and no value 0").arg(type.name()).arg(value));
}

ZymEnumPtr ZymEnum::fromStoredValue(const ZymItemType& type, std::int64_t value) {
  const ZymEnumValues& values = allOf(type);
  if (ZymEnumPtr found = values.find(value)) return found;
  if (ZymEnumPtr zero = values.find(0)) return zero;
  if (const ZymEnumValues::UnnamedMaker make = values.unnamedMaker()) return make(value);
  return fromValue(type, value);
}

std::vector<ZymEnumPtr> ZymEnum::allValuesOf(const ZymItemType& type) {
  return allOf(type).values();
}

std::vector<ZymEnumPtr> ZymEnum::getAll() const { return allValuesOf(itemType()); }

}  // namespace zym
