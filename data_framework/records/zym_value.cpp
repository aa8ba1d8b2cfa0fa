#include "data_framework/records/zym_value.h"

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_real_text.h"

#include <nlohmann/json.hpp>

namespace zym {

ZymValue ZymValue::fromJson(const nlohmann::ordered_json& json) {
  switch (json.type()) {
    case nlohmann::ordered_json::value_t::null:
    case nlohmann::ordered_json::value_t::discarded:
      return {};
    case nlohmann::ordered_json::value_t::boolean:
      return ZymValue(json.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
      return ZymValue(json.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned:
      return ZymValue(static_cast<std::int64_t>(json.get<std::uint64_t>()));
    case nlohmann::ordered_json::value_t::number_float:
      return ZymValue(json.get<double>());
    case nlohmann::ordered_json::value_t::string: {
      const auto& text = json.get_ref<const std::string&>();
      return ZymValue(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    case nlohmann::ordered_json::value_t::binary:
    case nlohmann::ordered_json::value_t::array:
    case nlohmann::ordered_json::value_t::object:
      break;
  }
  return ZymValue(std::make_shared<const nlohmann::ordered_json>(json));
}

ZymRecordListPtr ZymValue::recordList() const {
  const auto* list = std::get_if<ZymRecordListPtr>(&storage_);
  return list != nullptr ? *list : nullptr;
}

ZymDataItemPtr ZymValue::record() const {
  const auto* item = std::get_if<ZymDataItemPtr>(&storage_);
  return item != nullptr ? *item : nullptr;
}

const nlohmann::ordered_json* ZymValue::jsonIf() const {
  const auto* json = std::get_if<ZymJsonPtr>(&storage_);
  return json != nullptr ? json->get() : nullptr;
}

std::int64_t ZymValue::toInt() const {
  if (const auto* v = intIf()) return *v;
  if (const auto* v = doubleIf()) return static_cast<std::int64_t>(*v);
  if (const auto* v = boolIf()) return *v ? 1 : 0;
  return 0;
}

double ZymValue::toDouble() const {
  if (const auto* v = doubleIf()) return *v;
  if (const auto* v = intIf()) return static_cast<double>(*v);
  return 0.0;
}

bool ZymValue::toBool() const {
  if (const auto* v = boolIf()) return *v;
  return false;
}

QByteArray ZymValue::toBytes() const {
  if (const auto* v = bytesIf()) return *v;
  return {};
}

datetime::DateTime ZymValue::toDateTime() const {
  if (const auto* v = dateTimeIf()) return *v;
  return {};
}

QString ZymValue::toText() const {
  switch (kind()) {
    case Kind::null:
      return {};
    case Kind::boolean:
      return toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::integer:
      return QString::number(*intIf());
    case Kind::real:
      return zymRealText(*doubleIf());
    case Kind::text:
      return *stringIf();
    case Kind::dateTime:
      return dateTimeIf()->toIsoString();
    case Kind::bytes:
      return QString::fromLatin1(bytesIf()->toBase64());
    case Kind::record: {
      const ZymDataItemPtr item = record();
      return item ? item->toString() : QString();
    }
    case Kind::recordList: {
      QStringList parts;
      if (const ZymRecordListPtr list = recordList()) {
        for (const ZymDataItemPtr& row : *list) parts << (row ? row->toString() : QString());
      }
      return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Kind::json:
      return QString::fromStdString(jsonIf()->dump());
  }
  return {};
}

nlohmann::ordered_json ZymValue::toJson() const {
  switch (kind()) {
    case Kind::null:
      return nullptr;
    case Kind::boolean:
      return *boolIf();
    case Kind::integer:
      return *intIf();
    case Kind::real:
      return *doubleIf();
    case Kind::text:
      return stringIf()->toStdString();
    case Kind::dateTime:
      return dateTimeIf()->toIsoStdString();
    case Kind::bytes:
      return bytesIf()->toBase64().toStdString();
    case Kind::record: {
      const ZymDataItemPtr item = record();
      return item ? item->toJson() : nlohmann::ordered_json(nullptr);
    }
    case Kind::recordList: {
      nlohmann::ordered_json rows = nlohmann::ordered_json::array();
      if (const ZymRecordListPtr list = recordList()) {
        for (const ZymDataItemPtr& row : *list) {
          rows.push_back(row ? row->toJson() : nlohmann::ordered_json(nullptr));
        }
      }
      return rows;
    }
    case Kind::json:
      return *jsonIf();
  }
  return nullptr;
}

bool ZymValue::operator==(const ZymValue& other) const {
  if (isNumber() && other.isNumber()) {
    if (isInt() && other.isInt()) return *intIf() == *other.intIf();
    return toDouble() == other.toDouble();
  }
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::null:
      return true;
    case Kind::record: {
      const ZymDataItemPtr a = record();
      const ZymDataItemPtr b = other.record();
      if (!a || !b) return a == b;
      return a->equal(*b);
    }
    case Kind::recordList: {
      const ZymRecordListPtr a = recordList();
      const ZymRecordListPtr b = other.recordList();
      if (a == b) return true;
      if (!a || !b || a->size() != b->size()) return false;
      for (std::size_t i = 0; i < a->size(); ++i) {
        if (!ZymValue((*a)[i]).operator==(ZymValue((*b)[i]))) return false;
      }
      return true;
    }
    case Kind::json:
      return *jsonIf() == *other.jsonIf();
    default:
      return storage_ == other.storage_;
  }
}

}  // namespace zym
