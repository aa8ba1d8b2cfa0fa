#pragma once

#include "data_framework/query/zym_comparison_operator.h"
#include "data_framework/records/zym_value.h"
#include "platform/datetime/date_time.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace zym {

class ZymCompare;
class ZymDataItem;

enum class ZymLogicalOperator { And = 1, Or = 2 };

// "ZymLogicalOperator.and" / "ZymLogicalOperator.or".
[[nodiscard]] QString toString(ZymLogicalOperator op);

// What a filter chip of the form inputs filters on.
enum class EFilterFieldType { unknown, zymItem, zymItemSingle, zymItemsList, zymEnum };

// "EFilterFieldType." followed by the member name.
[[nodiscard]] QString toString(EFilterFieldType type);

// Local evaluation met a value it cannot compare: a list operator without a list, an
// ordering of a date against something that is not a date, an ordering of unrelated kinds.
class ZymFilterTypeError final : public std::invalid_argument {
 public:
  explicit ZymFilterTypeError(const QString& message)
      : std::invalid_argument(message.toStdString()) {}
};

// The value of one condition: nothing, a boolean, an integer, a real, a text, a date-time,
// a record or enumeration value (shared with the caller), a list of such values, or a
// nested filter. Lists and nested filters are held by value, so copying a condition copies
// them; records are shared.
class ZymCompareValue final {
 public:
  using List = std::vector<ZymCompareValue>;

  ZymCompareValue();
  ZymCompareValue(std::nullptr_t);
  ZymCompareValue(bool value);
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) ZymCompareValue(T value)
      : ZymCompareValue(Int{static_cast<std::int64_t>(value)}) {}
  ZymCompareValue(double value);
  ZymCompareValue(QString value);
  ZymCompareValue(const char* value);
  ZymCompareValue(datetime::DateTime value);
  ZymCompareValue(ZymDataItemPtr item);
  template <typename T>
  requires(std::derived_from<T, ZymDataItem> && !std::is_same_v<T, ZymDataItem>)
      ZymCompareValue(std::shared_ptr<T> item)
      : ZymCompareValue(ZymDataItemPtr(std::move(item))) {}
  ZymCompareValue(List values);
  ZymCompareValue(const QStringList& texts);
  ZymCompareValue(const ZymCompare& nested);
  // Takes the nested filter over: filters built level by level (a reader of the JSON form)
  // hand each group up by moving, so reading N levels never copies a level again.
  ZymCompareValue(ZymCompare&& nested);

  ZymCompareValue(const ZymCompareValue& other);
  ZymCompareValue(ZymCompareValue&& other) noexcept;
  ZymCompareValue& operator=(const ZymCompareValue& other);
  ZymCompareValue& operator=(ZymCompareValue&& other) noexcept;
  ~ZymCompareValue();

  [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
  [[nodiscard]] const bool* boolIf() const { return std::get_if<bool>(&value_); }
  [[nodiscard]] const std::int64_t* intIf() const {
    const Int* value = std::get_if<Int>(&value_);
    return value ? &value->value : nullptr;
  }
  [[nodiscard]] const double* doubleIf() const { return std::get_if<double>(&value_); }
  [[nodiscard]] const QString* stringIf() const { return std::get_if<QString>(&value_); }
  [[nodiscard]] const datetime::DateTime* dateTimeIf() const {
    return std::get_if<datetime::DateTime>(&value_);
  }
  // The record or enumeration value; null for any other kind.
  [[nodiscard]] ZymDataItemPtr item() const;
  [[nodiscard]] const List* listIf() const { return std::get_if<List>(&value_); }
  [[nodiscard]] List* listIf() { return std::get_if<List>(&value_); }
  // The nested filter; null for any other kind.
  [[nodiscard]] const ZymCompare* nested() const;
  [[nodiscard]] ZymCompare* nested();

 private:
  struct Int {
    std::int64_t value;
  };
  explicit ZymCompareValue(Int value);

  std::variant<std::monostate, bool, Int, double, QString, datetime::DateTime, ZymDataItemPtr, List,
               std::unique_ptr<ZymCompare>>
      value_;
};

// One condition: a field name (or a dotted path through reference fields, or a free label
// for a nested group), a comparison operator and a value.
class ZymCompareParam final {
 public:
  ZymCompareParam(QString name, ZymCompareValue value,
                  ZymComparisonOperator comparisonOperator = ZymComparisonOperator::Equal);

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] ZymComparisonOperator comparisonOperator() const { return operator_; }
  [[nodiscard]] const ZymCompareValue& value() const { return value_; }
  [[nodiscard]] ZymCompareValue& value() { return value_; }

  // {"Name", "ComparisonOperator", "Value"}, in this order.
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  // See ZymCompare::isValid.
  [[nodiscard]] bool isValid(const ZymDataItem& item) const;
  [[nodiscard]] ZymCompareParam clone() const { return *this; }
  // A plain condition: "name symbol value"; a nested group: "name OperatorName (…)".
  [[nodiscard]] QString toString() const;
  // The condition's text inside a filter printed at indentation level `level`.
  [[nodiscard]] QString toText(int level) const;

 private:
  QString name_;
  ZymComparisonOperator operator_;
  ZymCompareValue value_;
};

// A filter: conditions joined by one logical operator; a condition whose value is a
// ZymCompare is a nested group. It travels to the server as JSON ("Compare" of the request
// parameters), is evaluated on the device against records (local store, table
// controllers) and prints a readable text for logs.
//
// Copies are independent: copying a filter copies its conditions, lists and nested groups
// and shares only the records and enumeration values they hold (what clone promises).
class ZymCompare final {
 public:
  ZymCompare() = default;
  explicit ZymCompare(ZymLogicalOperator logicalOperator);

  // Appends a condition. A date-time value is clamped to the minimal date first.
  void add(const QString& name, ZymCompareValue value,
           ZymComparisonOperator comparisonOperator = ZymComparisonOperator::Equal);

  [[nodiscard]] ZymLogicalOperator logicalOperator() const { return logicalOperator_; }
  void setLogicalOperator(ZymLogicalOperator op) { logicalOperator_ = op; }
  [[nodiscard]] const std::vector<ZymCompareParam>& paramList() const { return params_; }
  [[nodiscard]] std::vector<ZymCompareParam>& paramList() { return params_; }

  // Empty when every condition is a nested group that is itself empty (so a filter without
  // conditions is empty): such a filter is left out of requests and accepts every record.
  [[nodiscard]] bool isEmpty() const;
  [[nodiscard]] bool isNotEmpty() const { return !isEmpty(); }

  // {"LogicalOperator": 1 | 2, "ParamList": [...]}.
  [[nodiscard]] nlohmann::ordered_json toJson() const;
  // The JSON form as one compact JSON text (callers compare filters by it). The name is
  // the one callers know; it encodes, it does not parse.
  [[nodiscard]] QString fromJson() const;

  // Local evaluation, the entry point of the local store and the table controllers: true
  // when the record passes the filter. An empty filter passes every record. Conditions are
  // all evaluated (no early exit), joined by and / or. A condition on a field whose value
  // is nothing fails, the negative operators included. Dotted names read through the
  // referents in the cache (getFieldValueByFullPath). Equality (Equal, NotEqual,
  // EqualOrEmpty, NotEqualOrEmpty) and list membership (In, NotIn, InGroup, NotInGroup,
  // GroupsFrom, NotGroupsFrom) compare the field's stored value with the condition's value
  // taken the way the server receives it: a record as its id, an enumeration value as its
  // integer, numbers by value, dates by instant.
  // Throws ZymFilterTypeError when a list operator has no list, or an ordering operator
  // meets values without a common order.
  [[nodiscard]] bool isValid(const ZymDataItem& item) const;

  // The ids a record must have to pass, when the filter bounds its primary key: conditions
  // Equal or In (InGroup, GroupsFrom) on `primaryKeyField`, intersected under and, united
  // under or. None when some record outside any such list could pass (no such condition,
  // an or with an unbounded branch, NotIn, NotEqual...): the caller must then test every
  // record. A store may read only these records and still has to test them with isValid.
  [[nodiscard]] std::optional<QStringList> primaryKeyCandidates(
      const QString& primaryKeyField) const;

  [[nodiscard]] ZymCompare clone() const { return *this; }
  // "()" when empty, a single condition without parentheses, otherwise the conditions
  // one per line joined by AND / OR.
  [[nodiscard]] QString toString() const { return toText(0); }
  [[nodiscard]] QString toText(int level) const;

 private:
  ZymLogicalOperator logicalOperator_ = ZymLogicalOperator::And;
  std::vector<ZymCompareParam> params_;
};

}  // namespace zym
