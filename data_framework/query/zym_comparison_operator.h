#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zym {

// The comparison of one filter condition. The numeric value is the code the server
// receives; the codes are fixed by the object API.
enum class ZymComparisonOperator {
  Equal = 1,
  NotEqual = 2,
  Greater = 3,
  GreaterOrEqual = 4,
  Less = 5,
  LessOrEqual = 6,
  In = 7,
  BeginWith = 8,
  EndWith = 9,
  Contain = 10,
  ContainWords = 11,
  NotContainWords = 12,
  InGroup = 13,
  GroupsFrom = 14,
  NotGroupsFrom = 15,
  EqualOrEmpty = 16,
  NotIn = 17,
  NotBeginWith = 18,
  NotEndWith = 19,
  NotContain = 20,
  NotInGroup = 21,
  NotEqualOrEmpty = 22,
  TypeIn = 23,
  TypeEqual = 24,
  TypeNotEqual = 25,
  Compare = 26,
};

inline constexpr std::array<ZymComparisonOperator, 26> kAllComparisonOperators = [] {
  std::array<ZymComparisonOperator, 26> all{};
  for (int code = 1; code <= 26; ++code) {
    all[code - 1] = static_cast<ZymComparisonOperator>(code);
  }
  return all;
}();

[[nodiscard]] constexpr int operatorCode(ZymComparisonOperator op) { return static_cast<int>(op); }

// The operator of a code the server uses; none for a code outside the table.
[[nodiscard]] std::optional<ZymComparisonOperator> comparisonOperatorFromCode(int code);

// The member name ("Equal", "NotIn"); empty for a value outside the table.
[[nodiscard]] QString operatorName(ZymComparisonOperator op);

// The symbol of the readable filter text ("=", "∉", "startsWith"); "=" for a value outside
// the table, "" for Compare.
[[nodiscard]] QString operatorSymbol(ZymComparisonOperator op);

// Operator families of the local evaluation.
[[nodiscard]] bool isListOperator(ZymComparisonOperator op);
[[nodiscard]] bool isTextOperator(ZymComparisonOperator op);
[[nodiscard]] bool isOrderingOperator(ZymComparisonOperator op);

}  // namespace zym
