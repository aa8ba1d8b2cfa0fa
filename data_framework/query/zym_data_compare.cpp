#include "data_framework/query/zym_data_compare.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_date_helper.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_real_text.h"

namespace zym {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

bool isTypeOperator(ZymComparisonOperator op) {
  return op == ZymComparisonOperator::TypeEqual || op == ZymComparisonOperator::TypeNotEqual;
}

const ZymEnum* asEnum(const ZymDataItemPtr& item) {
  return dynamic_cast<const ZymEnum*>(item.get());
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

nlohmann::ordered_json encodeValue(const ZymCompareValue& value, ZymComparisonOperator op);

// A list whose first element is a record travels as ids, or as integers when that first
// element is an enumeration value; the server reads the whole list in that one manner.
nlohmann::ordered_json encodeList(const ZymCompareValue::List& list, ZymComparisonOperator op) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  const ZymDataItemPtr first = list.empty() ? nullptr : list.front().item();
  const bool asIntegers = first && asEnum(first);
  for (const ZymCompareValue& element : list) {
    const ZymDataItemPtr item = element.item();
    if (first && item) {
      const ZymEnum* enumValue = asEnum(item);
      if (asIntegers && enumValue) {
        array.push_back(enumValue->value());
      } else {
        array.push_back(item->id().toStdString());
      }
    } else {
      array.push_back(encodeValue(element, op));
    }
  }
  return array;
}

nlohmann::ordered_json encodeValue(const ZymCompareValue& value, ZymComparisonOperator op) {
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    return date->toUtc().toIsoStdString();
  }
  if (const ZymDataItemPtr item = value.item()) {
    if (const ZymEnum* enumValue = asEnum(item)) {
      return enumValue->value();
    }
    return (isTypeOperator(op) ? item->typeName() : item->id()).toStdString();
  }
  if (const ZymCompareValue::List* list = value.listIf()) {
    return encodeList(*list, op);
  }
  if (const ZymCompare* nested = value.nested()) {
    return nested->toJson();
  }
  if (const bool* flag = value.boolIf()) {
    return *flag;
  }
  if (const std::int64_t* number = value.intIf()) {
    return *number;
  }
  if (const double* real = value.doubleIf()) {
    return *real;
  }
  if (const QString* text = value.stringIf()) {
    return text->toStdString();
  }
  return nullptr;
}

// The text of a value that is not quoted by kind: numbers, booleans, nothing.
QString plainText(const ZymCompareValue& value) {
  if (value.isNull()) {
    return QStringLiteral("null");
  }
  if (const QString* text = value.stringIf()) {
    return *text;
  }
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    return date->toIsoString();
  }
  if (const ZymDataItemPtr item = value.item()) {
    return item->toString();
  }
  if (const ZymCompare* nested = value.nested()) {
    return nested->toString();
  }
  if (const bool* flag = value.boolIf()) {
    return *flag ? QStringLiteral("true") : QStringLiteral("false");
  }
  if (const std::int64_t* number = value.intIf()) {
    return QString::number(*number);
  }
  if (const double* real = value.doubleIf()) {
    return zymRealText(*real);
  }
  return QStringLiteral("[…]");
}

QString listText(const ZymCompareValue::List& list) {
  if (list.empty()) {
    return QStringLiteral("[]");
  }
  const ZymDataItemPtr first = list.front().item();
  const bool byName = first && asEnum(first);
  const bool byId = first && !byName;
  QStringList parts;
  for (const ZymCompareValue& element : list) {
    const ZymDataItemPtr item = element.item();
    const ZymEnum* enumValue = asEnum(item);
    if (byName && enumValue) {
      parts << quoted(enumValue->name());
    } else if (byId && item) {
      parts << quoted(item->id());
    } else {
      parts << quoted(plainText(element));
    }
  }
  return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString valueText(const ZymCompareValue& value, ZymComparisonOperator op) {
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    return quoted(date->toIsoString());
  }
  if (const ZymDataItemPtr item = value.item()) {
    if (const ZymEnum* enumValue = asEnum(item)) {
      return quoted(enumValue->name());
    }
    return quoted(isTypeOperator(op) ? item->typeName() : item->id());
  }
  if (const ZymCompareValue::List* list = value.listIf()) {
    return listText(*list);
  }
  if (const QString* text = value.stringIf()) {
    return quoted(*text);
  }
  return plainText(value);
}

}  // namespace

QString toString(ZymLogicalOperator op) {
  return op == ZymLogicalOperator::Or ? QStringLiteral("ZymLogicalOperator.or")
                                      : QStringLiteral("ZymLogicalOperator.and");
}

QString toString(EFilterFieldType type) {
  switch (type) {
    case EFilterFieldType::zymItem:
      return QStringLiteral("EFilterFieldType.zymItem");
    case EFilterFieldType::zymItemSingle:
      return QStringLiteral("EFilterFieldType.zymItemSingle");
    case EFilterFieldType::zymItemsList:
      return QStringLiteral("EFilterFieldType.zymItemsList");
    case EFilterFieldType::zymEnum:
      return QStringLiteral("EFilterFieldType.zymEnum");
    case EFilterFieldType::unknown:
      break;
  }
  return QStringLiteral("EFilterFieldType.unknown");
}

// ---- ZymCompareValue -----------------------------------------------------------------------

ZymCompareValue::ZymCompareValue() = default;
ZymCompareValue::ZymCompareValue(std::nullptr_t) {}
ZymCompareValue::ZymCompareValue(bool value) : value_(value) {}
ZymCompareValue::ZymCompareValue(Int value) : value_(value) {}
ZymCompareValue::ZymCompareValue(double value) : value_(value) {}
ZymCompareValue::ZymCompareValue(QString value) : value_(std::move(value)) {}
ZymCompareValue::ZymCompareValue(const char* value) : value_(QString::fromUtf8(value)) {}
ZymCompareValue::ZymCompareValue(datetime::DateTime value) : value_(value) {}
ZymCompareValue::ZymCompareValue(ZymDataItemPtr item) {
  if (item) {
    value_ = std::move(item);
  }
}
ZymCompareValue::ZymCompareValue(List values) : value_(std::move(values)) {}
ZymCompareValue::ZymCompareValue(const QStringList& texts)
    : value_(List(texts.begin(), texts.end())) {}
ZymCompareValue::ZymCompareValue(const ZymCompare& nested)
    : value_(std::make_unique<ZymCompare>(nested)) {}
ZymCompareValue::ZymCompareValue(ZymCompare&& nested)
    : value_(std::make_unique<ZymCompare>(std::move(nested))) {}

ZymCompareValue::ZymCompareValue(const ZymCompareValue& other) { *this = other; }
ZymCompareValue::ZymCompareValue(ZymCompareValue&& other) noexcept = default;
ZymCompareValue& ZymCompareValue::operator=(ZymCompareValue&& other) noexcept = default;
ZymCompareValue::~ZymCompareValue() = default;

ZymCompareValue& ZymCompareValue::operator=(const ZymCompareValue& other) {
  if (this == &other) {
    return *this;
  }
  std::visit(Overloaded{
                 [this](const std::unique_ptr<ZymCompare>& nested) {
                   value_ = std::make_unique<ZymCompare>(*nested);
                 },
                 [this](const auto& plain) {
                   value_.template emplace<std::decay_t<decltype(plain)>>(plain);
                 },
             },
             other.value_);
  return *this;
}

ZymDataItemPtr ZymCompareValue::item() const {
  const ZymDataItemPtr* item = std::get_if<ZymDataItemPtr>(&value_);
  return item ? *item : nullptr;
}

const ZymCompare* ZymCompareValue::nested() const {
  const auto* nested = std::get_if<std::unique_ptr<ZymCompare>>(&value_);
  return nested ? nested->get() : nullptr;
}

ZymCompare* ZymCompareValue::nested() {
  auto* nested = std::get_if<std::unique_ptr<ZymCompare>>(&value_);
  return nested ? nested->get() : nullptr;
}

// ---- ZymCompareParam -----------------------------------------------------------------------

ZymCompareParam::ZymCompareParam(QString name, ZymCompareValue value,
                                 ZymComparisonOperator comparisonOperator)
    : name_(std::move(name)), operator_(comparisonOperator), value_(std::move(value)) {}

nlohmann::ordered_json ZymCompareParam::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["Name"] = name_.toStdString();
  json["ComparisonOperator"] = operatorCode(operator_);
  json["Value"] = encodeValue(value_, operator_);
  return json;
}

QString ZymCompareParam::toText(int level) const {
  if (const ZymCompare* nested = value_.nested()) {
    const QString symbol = operator_ == ZymComparisonOperator::Compare
                               ? QString()
                               : operatorSymbol(operator_) + QLatin1Char(' ');
    return name_ + QLatin1Char(' ') + symbol + nested->toText(level);
  }
  return name_ + QLatin1Char(' ') + operatorSymbol(operator_) + QLatin1Char(' ') +
         valueText(value_, operator_);
}

QString ZymCompareParam::toString() const {
  if (const ZymCompare* nested = value_.nested()) {
    return name_ + QLatin1Char(' ') + operatorName(operator_) + QLatin1Char(' ') +
           nested->toText(0);
  }
  return toText(0);
}

// ---- ZymCompare ----------------------------------------------------------------------------

ZymCompare::ZymCompare(ZymLogicalOperator logicalOperator) : logicalOperator_(logicalOperator) {}

void ZymCompare::add(const QString& name, ZymCompareValue value,
                     ZymComparisonOperator comparisonOperator) {
  if (const datetime::DateTime* date = value.dateTimeIf()) {
    value = ZymDateHelper::clampToMinDate(*date);
  }
  params_.emplace_back(name, std::move(value), comparisonOperator);
}

bool ZymCompare::isEmpty() const {
  for (const ZymCompareParam& param : params_) {
    const ZymCompare* nested = param.value().nested();
    if (!nested || nested->isNotEmpty()) {
      return false;
    }
  }
  return true;
}

nlohmann::ordered_json ZymCompare::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["LogicalOperator"] = static_cast<int>(logicalOperator_);
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (const ZymCompareParam& param : params_) {
    params.push_back(param.toJson());
  }
  json["ParamList"] = std::move(params);
  return json;
}

QString ZymCompare::fromJson() const { return QString::fromStdString(toJson().dump()); }

QString ZymCompare::toText(int level) const {
  if (isEmpty()) {
    return QStringLiteral("()");
  }
  if (params_.size() == 1) {
    return params_.front().toText(level);
  }
  const QString pad(level * 2, QLatin1Char(' '));
  const QString joiner =
      QLatin1Char('\n') + pad +
      (logicalOperator_ == ZymLogicalOperator::Or ? QStringLiteral("OR ") : QStringLiteral("AND "));
  QStringList parts;
  for (const ZymCompareParam& param : params_) {
    parts << param.toText(level + 1);
  }
  return QStringLiteral("(\n") + pad + QStringLiteral("  ") + parts.join(joiner) +
         QLatin1Char('\n') + pad + QLatin1Char(')');
}

}  // namespace zym
