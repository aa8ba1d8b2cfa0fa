#include "backend/compare_json_reader.h"

#include "backend/field_path_limits.h"
#include "backend/record_types.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"
#include "platform/runtime/bounded_json.h"

#include <nlohmann/json.hpp>

namespace backend {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void malformed(const std::string& what) { throw CompareJsonError("Compare: " + what); }

bool looksLikeFilter(const Json& value) { return value.is_object() && value.contains("ParamList"); }

zym::ZymCompare readFilter(const Json& json, const zym::ZymDataItem* recordType);

zym::ZymCompareValue readValue(const Json& value, const zym::ZymDataField* field,
                               const zym::ZymDataItem* recordType) {
  switch (value.type()) {
    case Json::value_t::null:
      return nullptr;
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
      return static_cast<std::int64_t>(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::string: {
      const QString text = QString::fromStdString(value.get<std::string>());
      if (field != nullptr && field->kind() == zym::ZymFieldKind::date) {
        if (const auto date = datetime::DateTime::tryParseIso(text)) return *date;
      }
      return text;
    }
    case Json::value_t::array: {
      zym::ZymCompareValue::List list;
      list.reserve(value.size());
      for (const Json& element : value) list.push_back(readValue(element, field, recordType));
      return list;
    }
    case Json::value_t::object:
      if (looksLikeFilter(value)) return readFilter(value, recordType);
      malformed("a condition value is a map that is no filter");
    default:
      malformed("a condition value of an unknown kind");
  }
}

zym::ZymComparisonOperator readOperator(const Json& condition) {
  const auto found = condition.find("ComparisonOperator");
  if (found == condition.end()) return zym::ZymComparisonOperator::Equal;
  if (!found->is_number_integer()) malformed("ComparisonOperator is not an integer");
  const auto op = zym::comparisonOperatorFromCode(found->get<int>());
  if (!op) malformed("unknown ComparisonOperator " + found->dump());
  return *op;
}

QString readFieldName(const Json& condition) {
  const auto name = condition.find("Name");
  if (name == condition.end() || !name->is_string()) return {};
  QString fieldName = QString::fromStdString(name->get<std::string>());
  if (const auto refused = checkFieldPath(fieldName, QStringLiteral("Name"))) {
    malformed(refused->toStdString());
  }
  return fieldName;
}

zym::ZymCompare readFilter(const Json& json, const zym::ZymDataItem* recordType) {
  if (!json.is_object()) malformed("a map expected");
  zym::ZymLogicalOperator logical = zym::ZymLogicalOperator::And;
  if (const auto found = json.find("LogicalOperator"); found != json.end()) {
    if (*found == 1) {
      logical = zym::ZymLogicalOperator::And;
    } else if (*found == 2) {
      logical = zym::ZymLogicalOperator::Or;
    } else {
      malformed("LogicalOperator must be 1 or 2, not " + found->dump());
    }
  }
  zym::ZymCompare compare(logical);
  const auto list = json.find("ParamList");
  if (list == json.end() || list->is_null()) return compare;
  if (!list->is_array()) malformed("ParamList is not a list");
  for (const Json& condition : *list) {
    if (!condition.is_object()) malformed("a condition is not a map");
    const QString fieldName = readFieldName(condition);
    const zym::ZymDataField* field = recordType != nullptr && !fieldName.isEmpty()
                                         ? record_types::leafField(*recordType, fieldName)
                                         : nullptr;
    const auto value = condition.find("Value");
    compare.add(
        fieldName,
        value == condition.end() ? zym::ZymCompareValue() : readValue(*value, field, recordType),
        readOperator(condition));
  }
  return compare;
}

}  // namespace

zym::ZymCompare readCompareJson(const Json& json, const zym::ZymDataItem* recordType) {
  // Checked before anything is built: groups and lists are read, copied and evaluated
  // recursively, so the depth must be known to be small first.
  if (runtime::jsonDeeperThan(json, kMaxCompareJsonDepth)) {
    malformed("the filter nests deeper than " + std::to_string(kMaxCompareJsonDepth) + " levels");
  }
  return readFilter(json, recordType);
}

}  // namespace backend
