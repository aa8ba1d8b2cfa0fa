#include "data_framework/query/zym_comparison_operator.h"

namespace zym {

namespace {

struct OperatorInfo {
  const char* name;
  const char* symbol;  // UTF-8
};

// Indexed by code - 1.
constexpr std::array<OperatorInfo, 26> kOperatorInfo{{
    {"Equal", "="},
    {"NotEqual", "≠"},
    {"Greater", ">"},
    {"GreaterOrEqual", "≥"},
    {"Less", "<"},
    {"LessOrEqual", "≤"},
    {"In", "∈"},
    {"BeginWith", "startsWith"},
    {"EndWith", "endsWith"},
    {"Contain", "⊃"},
    {"ContainWords", "⊃ words"},
    {"NotContainWords", "⊄ words"},
    {"InGroup", "∈ group"},
    {"GroupsFrom", "groupsFrom"},
    {"NotGroupsFrom", "¬groupsFrom"},
    {"EqualOrEmpty", "= ∅"},
    {"NotIn", "∉"},
    {"NotBeginWith", "¬startsWith"},
    {"NotEndWith", "¬endsWith"},
    {"NotContain", "⊄"},
    {"NotInGroup", "∉ group"},
    {"NotEqualOrEmpty", "≠ ∅"},
    {"TypeIn", "type ∈"},
    {"TypeEqual", "type ="},
    {"TypeNotEqual", "type ≠"},
    {"Compare", ""},
}};

const OperatorInfo* infoOf(ZymComparisonOperator op) {
  const int code = operatorCode(op);
  if (code < 1 || code > static_cast<int>(kOperatorInfo.size())) {
    return nullptr;
  }
  return &kOperatorInfo[static_cast<std::size_t>(code - 1)];
}

}  // namespace

std::optional<ZymComparisonOperator> comparisonOperatorFromCode(int code) {
  if (code < 1 || code > static_cast<int>(kOperatorInfo.size())) {
    return std::nullopt;
  }
  return static_cast<ZymComparisonOperator>(code);
}

QString operatorName(ZymComparisonOperator op) {
  const OperatorInfo* info = infoOf(op);
  return info ? QString::fromLatin1(info->name) : QString();
}

QString operatorSymbol(ZymComparisonOperator op) {
  const OperatorInfo* info = infoOf(op);
  return info ? QString::fromUtf8(info->symbol) : QStringLiteral("=");
}

bool isListOperator(ZymComparisonOperator op) {
  switch (op) {
    case ZymComparisonOperator::In:
    case ZymComparisonOperator::InGroup:
    case ZymComparisonOperator::GroupsFrom:
    case ZymComparisonOperator::NotGroupsFrom:
    case ZymComparisonOperator::NotIn:
    case ZymComparisonOperator::NotInGroup:
    case ZymComparisonOperator::TypeIn:
      return true;
    default:
      return false;
  }
}

bool isTextOperator(ZymComparisonOperator op) {
  switch (op) {
    case ZymComparisonOperator::BeginWith:
    case ZymComparisonOperator::EndWith:
    case ZymComparisonOperator::Contain:
    case ZymComparisonOperator::ContainWords:
    case ZymComparisonOperator::NotContainWords:
    case ZymComparisonOperator::NotBeginWith:
    case ZymComparisonOperator::NotEndWith:
    case ZymComparisonOperator::NotContain:
      return true;
    default:
      return false;
  }
}

bool isOrderingOperator(ZymComparisonOperator op) {
  switch (op) {
    case ZymComparisonOperator::Greater:
    case ZymComparisonOperator::GreaterOrEqual:
    case ZymComparisonOperator::Less:
    case ZymComparisonOperator::LessOrEqual:
      return true;
    default:
      return false;
  }
}

}  // namespace zym
