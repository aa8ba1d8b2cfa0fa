// Local evaluation of filters against records, and the primary-key bound a store can use
// to read fewer records before evaluating.

#include "data_framework/query/zym_data_compare.h"

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_enum.h"

#include <compare>

namespace zym {

namespace {

using Op = ZymComparisonOperator;

// A record or enumeration value as the server receives it: the enumeration's integer, the
// record's id. Lists and nested groups have no single value and equal nothing.
ZymValue serverForm(const ZymCompareValue& value) {
  if (const bool* flag = value.boolIf()) return *flag;
  if (const std::int64_t* number = value.intIf()) return *number;
  if (const double* real = value.doubleIf()) return *real;
  if (const QString* text = value.stringIf()) return *text;
  if (const datetime::DateTime* date = value.dateTimeIf()) return *date;
  if (const ZymDataItemPtr item = value.item()) {
    if (const auto* enumValue = dynamic_cast<const ZymEnum*>(item.get())) {
      return enumValue->value();
    }
    return item->id();
  }
  return {};
}

// The stored value of a field is already in server form, except when model code kept a
// record itself in the value set.
ZymValue storedForm(const ZymValue& value) {
  if (value.isRecord()) {
    return serverForm(ZymCompareValue(value.record()));
  }
  return value;
}

bool sameValue(const ZymValue& field, const ZymValue& value) {
  if (field.isNumber() && value.isNumber()) {
    if (field.isInt() && value.isInt()) {
      return *field.intIf() == *value.intIf();
    }
    return field.toDouble() == value.toDouble();
  }
  if (field.isDateTime() && value.isDateTime()) {
    return field.dateTimeIf()->isAtSameMomentAs(*value.dateTimeIf());
  }
  if (field.kind() != value.kind()) {
    return false;
  }
  switch (field.kind()) {
    case ZymValue::Kind::boolean:
      return *field.boolIf() == *value.boolIf();
    case ZymValue::Kind::text:
      return *field.stringIf() == *value.stringIf();
    case ZymValue::Kind::bytes:
      return *field.bytesIf() == *value.bytesIf();
    case ZymValue::Kind::null:
      return true;
    default:
      return false;
  }
}

[[noreturn]] void typeError(const ZymCompareParam& param, const QString& what) {
  throw ZymFilterTypeError(QStringLiteral("Filter condition \"%1 %2\": %3")
                               .arg(param.name(), operatorName(param.comparisonOperator()), what));
}

int ordering(const ZymCompareParam& param, const ZymValue& field, const ZymValue& value) {
  auto sign = [](auto order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); };
  if (field.isDateTime()) {
    if (!value.isDateTime()) {
      typeError(param, QStringLiteral("a date field is ordered against a date only"));
    }
    return sign(field.dateTimeIf()->microsecondsSinceEpoch() <=>
                value.dateTimeIf()->microsecondsSinceEpoch());
  }
  if (field.isNumber() && value.isNumber()) {
    if (field.isInt() && value.isInt()) {
      return sign(*field.intIf() <=> *value.intIf());
    }
    const double a = field.toDouble();
    const double b = value.toDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (field.isString() && value.isString()) {
    return sign(field.stringIf()->compare(*value.stringIf()));
  }
  if (field.isBool() && value.isBool()) {
    return static_cast<int>(*field.boolIf()) - static_cast<int>(*value.boolIf());
  }
  typeError(param, QStringLiteral("the field value and the condition value have no common order"));
}

const ZymCompareValue::List& requireList(const ZymCompareParam& param) {
  const ZymCompareValue::List* list = param.value().listIf();
  if (!list) {
    typeError(param, QStringLiteral("a list operator needs a list value"));
  }
  return *list;
}

bool listContains(const ZymCompareValue::List& list, const ZymValue& field) {
  // Ids and texts are the common case (a store filtering thousands of records by a list
  // of ids): compare them without building a value per element.
  if (const QString* text = field.stringIf()) {
    for (const ZymCompareValue& element : list) {
      if (const QString* candidate = element.stringIf()) {
        if (*candidate == *text) return true;
      } else if (const ZymDataItemPtr item = element.item()) {
        if (!dynamic_cast<const ZymEnum*>(item.get()) && item->id() == *text) return true;
      }
    }
    return false;
  }
  for (const ZymCompareValue& element : list) {
    if (sameValue(field, serverForm(element))) {
      return true;
    }
  }
  return false;
}

QString textOf(const ZymCompareValue& value) {
  if (value.isNull()) {
    return QStringLiteral("null");
  }
  if (const ZymCompareValue::List* list = value.listIf()) {
    QStringList parts;
    for (const ZymCompareValue& element : *list) parts << textOf(element);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
  }
  if (const ZymCompare* nested = value.nested()) {
    return nested->toString();
  }
  if (const ZymDataItemPtr item = value.item()) {
    return item->toString();
  }
  return serverForm(value).toText();
}

bool containsAllWords(const QString& text, const QString& words) {
  // Split at every single space: an empty word (two spaces in a row) is in any text.
  for (const QString& word : words.split(QLatin1Char(' '))) {
    if (!text.contains(word)) {
      return false;
    }
  }
  return true;
}

bool textTest(Op op, const QString& field, const QString& value) {
  switch (op) {
    case Op::BeginWith:
      return field.startsWith(value);
    case Op::NotBeginWith:
      return !field.startsWith(value);
    case Op::EndWith:
      return field.endsWith(value);
    case Op::NotEndWith:
      return !field.endsWith(value);
    case Op::Contain:
      return field.contains(value);
    case Op::NotContain:
      return !field.contains(value);
    case Op::ContainWords:
      return containsAllWords(field, value);
    case Op::NotContainWords:
      return !containsAllWords(field, value);
    default:
      return false;
  }
}

// The server type name of the record a reference value points to: the type part of an
// untyped reference ("<id>.<TypeName>"), or the referent type of a typed Reference field
// named directly. Empty when the value names no record or its type is unknown.
QString referencedTypeName(const ZymDataItem& item, const QString& name, const ZymValue& field) {
  if (!field.isString() || !zymReferenceIsSet(*field.stringIf())) {
    return {};
  }
  const QStringList parts = field.stringIf()->split(QLatin1Char('.'));
  if (parts.size() == 2) {
    return parts[1];
  }
  if (parts.size() == 1) {
    const ZymDataField* declared = item.findField(name);
    if (declared && declared->kind() == ZymFieldKind::reference) {
      return static_cast<const ZymDataReferenceField*>(declared)->referentType().name();
    }
  }
  return {};
}

QString typeNameOf(const ZymCompareValue& value) {
  if (const ZymDataItemPtr item = value.item()) {
    return item->typeName();
  }
  if (const QString* text = value.stringIf()) {
    return *text;
  }
  return {};
}

// Ids a condition value stands for on the primary key; none when it has no id form.
std::optional<QString> idText(const ZymCompareValue& value) {
  if (const QString* text = value.stringIf()) return *text;
  if (const std::int64_t* number = value.intIf()) return QString::number(*number);
  if (const ZymDataItemPtr item = value.item()) {
    if (dynamic_cast<const ZymEnum*>(item.get()) == nullptr) return item->id();
  }
  return std::nullopt;
}

std::optional<QStringList> candidatesOf(const ZymCompareParam& param, const QString& pk) {
  if (const ZymCompare* nested = param.value().nested()) {
    return nested->primaryKeyCandidates(pk);
  }
  if (param.name() != pk) {
    return std::nullopt;
  }
  switch (param.comparisonOperator()) {
    case Op::Equal: {
      const std::optional<QString> id = idText(param.value());
      return id ? std::optional<QStringList>(QStringList{*id}) : std::nullopt;
    }
    case Op::In:
    case Op::InGroup:
    case Op::GroupsFrom: {
      const ZymCompareValue::List* list = param.value().listIf();
      if (!list) {
        return std::nullopt;
      }
      QStringList ids;
      for (const ZymCompareValue& element : *list) {
        const std::optional<QString> id = idText(element);
        if (!id) {
          return std::nullopt;
        }
        if (!ids.contains(*id)) ids << *id;
      }
      return ids;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

bool ZymCompareParam::isValid(const ZymDataItem& item) const {
  if (const ZymCompare* nested = value_.nested()) {
    return nested->isValid(item);
  }
  const ZymValue field = storedForm(item.getFieldValueByFullPath(name_));
  if (field.isNull()) {
    return false;
  }
  switch (operator_) {
    case Op::Equal:
      return sameValue(field, serverForm(value_));
    case Op::NotEqual:
      return !sameValue(field, serverForm(value_));
    case Op::EqualOrEmpty:
      return sameValue(field, serverForm(value_)) ||
             (field.isString() && field.stringIf()->isEmpty());
    case Op::NotEqualOrEmpty:
      return !sameValue(field, serverForm(value_)) &&
             !(field.isString() && field.stringIf()->isEmpty());
    case Op::Greater:
      return ordering(*this, field, serverForm(value_)) > 0;
    case Op::GreaterOrEqual:
      return ordering(*this, field, serverForm(value_)) >= 0;
    case Op::Less:
      return ordering(*this, field, serverForm(value_)) < 0;
    case Op::LessOrEqual:
      return ordering(*this, field, serverForm(value_)) <= 0;
    case Op::In:
    case Op::InGroup:
    case Op::GroupsFrom:
      return listContains(requireList(*this), field);
    case Op::NotIn:
    case Op::NotInGroup:
    case Op::NotGroupsFrom:
      return !listContains(requireList(*this), field);
    case Op::TypeIn: {
      const ZymCompareValue::List& types = requireList(*this);
      const QString type = referencedTypeName(item, name_, field);
      if (type.isEmpty()) {
        return false;
      }
      for (const ZymCompareValue& element : types) {
        if (typeNameOf(element) == type) return true;
      }
      return false;
    }
    case Op::TypeEqual:
    case Op::TypeNotEqual: {
      const QString type = referencedTypeName(item, name_, field);
      if (type.isEmpty()) {
        return false;
      }
      return (type == typeNameOf(value_)) == (operator_ == Op::TypeEqual);
    }
    default:
      break;
  }
  if (isTextOperator(operator_)) {
    return textTest(operator_, field.toText().toLower(), textOf(value_).toLower());
  }
  return false;
}

bool ZymCompare::isValid(const ZymDataItem& item) const {
  if (isEmpty()) {
    return true;
  }
  // Every condition is evaluated, so a condition that cannot be evaluated always reports
  // itself, whatever its neighbours gave.
  bool all = true;
  bool any = false;
  for (const ZymCompareParam& param : params_) {
    const bool passed = param.isValid(item);
    all = all && passed;
    any = any || passed;
  }
  return logicalOperator_ == ZymLogicalOperator::Or ? any : all;
}

std::optional<QStringList> ZymCompare::primaryKeyCandidates(const QString& primaryKeyField) const {
  if (isEmpty() || primaryKeyField.isEmpty()) {
    return std::nullopt;
  }
  std::optional<QStringList> bound;
  for (const ZymCompareParam& param : params_) {
    const std::optional<QStringList> ids = candidatesOf(param, primaryKeyField);
    if (logicalOperator_ == ZymLogicalOperator::Or) {
      if (!ids) {
        return std::nullopt;  // this branch may pass records of any id
      }
      if (!bound) {
        bound = *ids;
      } else {
        for (const QString& id : *ids) {
          if (!bound->contains(id)) *bound << id;
        }
      }
    } else if (ids) {
      if (!bound) {
        bound = *ids;
      } else {
        QStringList common;
        for (const QString& id : *bound) {
          if (ids->contains(id)) common << id;
        }
        bound = common;
      }
    }
  }
  return bound;
}

}  // namespace zym
