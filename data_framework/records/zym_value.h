#pragma once

#include "platform/datetime/date_time.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace zym {

class ZymDataItem;
using ZymDataItemPtr = std::shared_ptr<ZymDataItem>;
// The rows of a table part (or any list of records) as the value set stores them: shared,
// so that a table view and the owner's value set see the same list.
using ZymRecordList = std::vector<ZymDataItemPtr>;
using ZymRecordListPtr = std::shared_ptr<ZymRecordList>;
// A JSON array or map met while reading (table-part rows, additional data, byte lists).
using ZymJsonPtr = std::shared_ptr<const nlohmann::ordered_json>;

// One value of a record's value set, or a value handed to setFieldValue before the field
// kind converts it. Small and cheap to copy: strings and byte arrays are implicitly
// shared, lists and records are shared pointers.
class ZymValue final {
 public:
  enum class Kind { null, boolean, integer, real, text, dateTime, bytes, recordList, record, json };

  ZymValue() = default;
  ZymValue(std::nullptr_t) {}
  ZymValue(bool value) : storage_(value) {}
  template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) ZymValue(T value)
      : storage_(static_cast<std::int64_t>(value)) {}
  ZymValue(double value) : storage_(value) {}
  ZymValue(QString value) : storage_(std::move(value)) {}
  ZymValue(const char* value) : storage_(QString::fromUtf8(value)) {}
  ZymValue(datetime::DateTime value) : storage_(value) {}
  ZymValue(QByteArray value) : storage_(std::move(value)) {}
  ZymValue(ZymRecordListPtr value) : storage_(std::move(value)) {}
  ZymValue(ZymDataItemPtr value) : storage_(std::move(value)) {}
  template <typename T>
  requires(std::derived_from<T, ZymDataItem> && !std::is_same_v<T, ZymDataItem>)
      ZymValue(std::shared_ptr<T> value)
      : storage_(ZymDataItemPtr(std::move(value))) {}
  ZymValue(ZymJsonPtr value) : storage_(std::move(value)) {}

  // Scalars become their own kinds (integers stay integers, reals stay reals); arrays
  // and maps are kept as JSON.
  [[nodiscard]] static ZymValue fromJson(const nlohmann::ordered_json& json);

  [[nodiscard]] Kind kind() const { return static_cast<Kind>(storage_.index()); }
  [[nodiscard]] bool isNull() const { return kind() == Kind::null; }
  [[nodiscard]] bool isBool() const { return kind() == Kind::boolean; }
  [[nodiscard]] bool isInt() const { return kind() == Kind::integer; }
  [[nodiscard]] bool isDouble() const { return kind() == Kind::real; }
  [[nodiscard]] bool isNumber() const { return isInt() || isDouble(); }
  [[nodiscard]] bool isString() const { return kind() == Kind::text; }
  [[nodiscard]] bool isDateTime() const { return kind() == Kind::dateTime; }
  [[nodiscard]] bool isBytes() const { return kind() == Kind::bytes; }
  [[nodiscard]] bool isRecordList() const { return kind() == Kind::recordList; }
  [[nodiscard]] bool isRecord() const { return kind() == Kind::record; }
  [[nodiscard]] bool isJson() const { return kind() == Kind::json; }

  // Typed reads: nullptr (or none) when the value is of another kind.
  [[nodiscard]] const bool* boolIf() const { return std::get_if<bool>(&storage_); }
  [[nodiscard]] const std::int64_t* intIf() const { return std::get_if<std::int64_t>(&storage_); }
  [[nodiscard]] const double* doubleIf() const { return std::get_if<double>(&storage_); }
  [[nodiscard]] const QString* stringIf() const { return std::get_if<QString>(&storage_); }
  [[nodiscard]] const datetime::DateTime* dateTimeIf() const {
    return std::get_if<datetime::DateTime>(&storage_);
  }
  [[nodiscard]] const QByteArray* bytesIf() const { return std::get_if<QByteArray>(&storage_); }
  [[nodiscard]] ZymRecordListPtr recordList() const;
  [[nodiscard]] ZymDataItemPtr record() const;
  [[nodiscard]] const nlohmann::ordered_json* jsonIf() const;

  // Lenient conversions for callers that know the field kind: a value of another kind
  // gives 0, 0.0, false, an empty array or the epoch.
  [[nodiscard]] std::int64_t toInt() const;
  [[nodiscard]] double toDouble() const;
  [[nodiscard]] bool toBool() const;
  [[nodiscard]] QByteArray toBytes() const;
  [[nodiscard]] datetime::DateTime toDateTime() const;
  // The text form: texts unchanged, "" for null, integers in decimal, reals in their
  // shortest form with at least one decimal ("0.3", "7.0", zymRealText), "true"/"false",
  // dates in ISO-8601, bytes in Base64, a record's toString, lists as "[a, b]", JSON as its
  // compact text.
  [[nodiscard]] QString toText() const;

  // The JSON form of a stored value: dates as ISO-8601 text, bytes as Base64, a record as
  // its toJson, a list as a list of the rows' toJson.
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  // Value equality: numbers by value (1 == 1.0), records by record equality (same type
  // and id), lists element by element, JSON by content, dates by instant and zone.
  [[nodiscard]] bool operator==(const ZymValue& other) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, QString, datetime::DateTime, QByteArray,
               ZymRecordListPtr, ZymDataItemPtr, ZymJsonPtr>
      storage_;
};

}  // namespace zym
