#pragma once

#include "data_framework/query/zym_data_compare.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>

namespace zym {
class ZymDataItem;
}

namespace backend {

// A filter's JSON form that is not one: the server answers 400 with this text.
class CompareJsonError final : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// How deep the JSON form of a filter may nest (maps and lists together; each nested group
// takes three levels: the group, its ParamList and the condition holding it). 128 groups is
// far more than any screen builds, and evaluation recurses once per group.
inline constexpr int kMaxCompareJsonDepth = 384;

// Reads the JSON form of a filter ({"LogicalOperator", "ParamList": [{"Name",
// "ComparisonOperator", "Value"}]}) back into a ZymCompare. Values are typed by the field
// each condition names on the record type of `recordType` (ISO texts become dates for date
// fields); a map value that is itself a filter becomes a nested group. Without a record
// type, values stay as the JSON gives them. Throws CompareJsonError, also for a filter that
// nests deeper than kMaxCompareJsonDepth or names a field path beyond the path bounds.
[[nodiscard]] zym::ZymCompare readCompareJson(const nlohmann::ordered_json& json,
                                              const zym::ZymDataItem* recordType);

}  // namespace backend
