#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_item.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace zym {

namespace {

template <class Enum>
Enum enumFromIndex(const nlohmann::ordered_json& value, int last, const char* key) {
  if (value.is_number_integer()) {
    const auto index = value.get<std::int64_t>();
    if (index >= 0 && index <= last) return static_cast<Enum>(index);
  }
  throw ZymDataException(QStringLiteral("\"%1\" is not a valid index: %2")
                             .arg(QString::fromLatin1(key), QString::fromStdString(value.dump())));
}

std::int64_t nowMicros() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

bool isBlankJson(const nlohmann::ordered_json& value) {
  if (value.is_null()) return true;
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  return QString::fromStdString(text).trimmed().isEmpty();
}

// Whether a value of the map nests deeper than JSON from outside may. Only arrays and maps
// are walked, so a flat record costs nothing.
bool nestsTooDeep(const nlohmann::ordered_json& map) {
  for (const auto& value : map) {
    if (value.is_structured() && runtime::jsonDeeperThan(value, runtime::kMaxJsonDepth - 1)) {
      return true;
    }
  }
  return false;
}

class RestoringScope final {
 public:
  explicit RestoringScope(ZymFieldValues& values) : values_(values), saved_(values.isRestoring()) {
    values_.setRestoring(true);
  }
  ~RestoringScope() { values_.setRestoring(saved_); }
  RestoringScope(const RestoringScope&) = delete;
  RestoringScope& operator=(const RestoringScope&) = delete;

 private:
  ZymFieldValues& values_;
  bool saved_;
};

}  // namespace

nlohmann::ordered_json ZymDataItem::toJson(const QStringList& excludeFields) const {
  (void)remoteProvider();
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const bool extensible = isExtensible();
  if (docState_ == ZymDataItemDocState::deleted) {
    out[primaryKeyField().toStdString()] = id().toStdString();
  } else {
    const ZymFieldValues& values = fieldValues();
    const QString additional = extensible ? additionalDataField() : QString();
    for (const auto& field : fieldList()) {
      if (!excludeFields.isEmpty() && excludeFields.contains(field->name())) continue;
      const ZymValue* stored = values.find(*field);
      if (stored == nullptr) continue;
      nlohmann::ordered_json json = field->convertToJson(*stored);
      if (extensible && field->name() == additional && isBlankJson(json)) continue;
      out[field->utf8Name()] = std::move(json);
    }
  }
  if (extensible) out[extensionTypeField().toStdString()] = typeName().toStdString();
  out["state"] = static_cast<int>(state_);
  out["docState"] = static_cast<int>(docState_);
  out["newTableLogic"] = true;
  return out;
}

void ZymDataItem::fromJson(const nlohmann::ordered_json& json) { readFromJson(json); }

void ZymDataItem::restoreFromJson(const nlohmann::ordered_json& json) {
  RestoringScope scope(fieldValues());
  fromJson(json);
}

void ZymDataItem::setFieldValueFromJson(const ZymDataField& field,
                                        const nlohmann::ordered_json& value) {
  if (value.is_array() && field.kind() == ZymFieldKind::referenceList) {
    static_cast<const ZymDataReferenceListField&>(field).setRowsFromJson(fieldValues(), value);
    return;
  }
  setFieldValue(field, ZymValue::fromJson(value));
}

void ZymDataItem::readFromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) {
    throw ZymDataException(QStringLiteral("%1.fromJson: a map expected").arg(typeName()));
  }
  // Values are copied into the value set and compared recursively: a hostile depth would
  // overflow the stack, so it is refused before anything is written.
  if (nestsTooDeep(json)) {
    throw ZymDataException(QStringLiteral("%1.fromJson: a value nests deeper than %2 levels")
                               .arg(typeName())
                               .arg(runtime::kMaxJsonDepth));
  }
  const ZymFieldList& fields = fieldList();
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (const ZymDataField* field = fields.find(std::string_view(it.key()))) {
      setFieldValueFromJson(*field, it.value());
    }
  }
  if (const auto state = json.find("state"); state != json.end()) {
    state_ = enumFromIndex<ZymDataItemState>(*state, 3, "state");
  } else if (!isEmpty()) {
    state_ = ZymDataItemState::fill;
  }
  if (const auto docState = json.find("docState"); docState != json.end()) {
    docState_ = enumFromIndex<ZymDataItemDocState>(*docState, 16, "docState");
  }
  if (isExtensible()) {
    const QString additional = additionalDataField();
    if (!additional.isEmpty()) {
      if (const auto data = json.find(additional.toStdString()); data != json.end()) {
        readAdditionalData(*data);
      }
    }
  }
  loadTime_ = nowMicros();
}

void ZymDataItem::readAdditionalData(const nlohmann::ordered_json& value) {
  if (value.is_null()) return;
  nlohmann::ordered_json decoded;
  const nlohmann::ordered_json* map = &value;
  if (!value.is_object()) {
    const QString text =
        QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump())
            .trimmed();
    if (text.isEmpty()) return;
    try {
      decoded = runtime::parseBoundedJson(text.toStdString());
    } catch (const nlohmann::ordered_json::parse_error& error) {
      runtime::debugPrint(
          QStringLiteral("[zym_data] %1.%2: значение не является JSON, дополнительные поля "
                         "пропущены (%3)")
              .arg(typeName(), additionalDataField(), QString::fromUtf8(error.what())));
      return;
    }
    map = &decoded;
  }
  if (!map->is_object()) return;
  const ZymFieldList& fields = fieldList();
  for (auto it = map->begin(); it != map->end(); ++it) {
    if (const ZymDataField* field = fields.find(std::string_view(it.key()))) {
      setFieldValueFromJson(*field, it.value());
    }
  }
}

}  // namespace zym
