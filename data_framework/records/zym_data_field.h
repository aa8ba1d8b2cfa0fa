#pragma once

#include "data_framework/records/zym_item_type.h"
#include "data_framework/records/zym_value.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <string>

namespace zym {

class ZymDataItem;
class ZymFieldValues;

enum class ZymFieldKind {
  string,
  integer,
  real,
  date,
  binary,
  boolean,
  reference,
  untypedReference,
  enumReference,
  referenceList,
};

// One field of a record type: how a written value is converted and stored, its default,
// its JSON form, how two records compare on it and how it reads as text. Field objects
// are made by a type's `initialize`, belong to that one type and never change afterwards.
class ZymDataField {
 public:
  explicit ZymDataField(QString name, QString presentation = {});
  virtual ~ZymDataField() = default;
  ZymDataField(const ZymDataField&) = delete;
  ZymDataField& operator=(const ZymDataField&) = delete;

  [[nodiscard]] const QString& name() const { return name_; }
  // The name as a JSON key.
  [[nodiscard]] const std::string& utf8Name() const { return utf8Name_; }
  // The label shown to users; empty when the declaration gives none.
  [[nodiscard]] const QString& presentation() const { return presentation_; }
  [[nodiscard]] virtual ZymFieldKind kind() const = 0;
  // Reference, UntypedReference, EnumReference and ReferenceList fields.
  [[nodiscard]] bool isReferenceKind() const;
  // Position in its type's field list (-1 before it is added).
  [[nodiscard]] int slot() const { return slot_; }

  // What getFieldValue gives for an unset field.
  [[nodiscard]] virtual ZymValue defaultValue() const = 0;
  // Converts a value (already normalised by the record's setFieldValue) and stores it.
  // The base stores it unchanged and clears the name from the unrequested fields.
  virtual void setValue(ZymFieldValues& values, ZymValue value) const;
  // Marks the field unrequested.
  void setEmpty(ZymFieldValues& values) const;
  // The JSON form of a stored value; the base writes it unchanged.
  [[nodiscard]] virtual nlohmann::ordered_json convertToJson(const ZymValue& stored) const;
  // Negative, zero or positive; each side read with getFieldValue.
  [[nodiscard]] virtual int compareTo(const ZymDataItem& a, const ZymDataItem& b) const;
  // The value shown as text; the base gives the stored value's text form.
  [[nodiscard]] virtual QString formattedValue(const ZymDataItem& record,
                                               const QString& languageCode) const;

 protected:
  void store(ZymFieldValues& values, ZymValue value) const;

 private:
  friend class ZymFieldList;

  QString name_;
  std::string utf8Name_;
  QString presentation_;
  int slot_ = -1;
};

class ZymDataStringField final : public ZymDataField {
 public:
  explicit ZymDataStringField(QString name, int maxLength = 0, QString presentation = {});
  // 0: no limit. Enforced by the record's setFieldValue (never for the primary key).
  [[nodiscard]] int maxLength() const { return maxLength_; }
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::string; }
  [[nodiscard]] ZymValue defaultValue() const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;

 private:
  int maxLength_;
};

class ZymDataIntField final : public ZymDataField {
 public:
  using ZymDataField::ZymDataField;
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::integer; }
  [[nodiscard]] ZymValue defaultValue() const override;
  void setValue(ZymFieldValues& values, ZymValue value) const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
};

class ZymDataDoubleField final : public ZymDataField {
 public:
  explicit ZymDataDoubleField(QString name, int decimals = 2, QString presentation = {});
  [[nodiscard]] int decimals() const { return decimals_; }
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::real; }
  [[nodiscard]] ZymValue defaultValue() const override;
  void setValue(ZymFieldValues& values, ZymValue value) const override;
  [[nodiscard]] nlohmann::ordered_json convertToJson(const ZymValue& stored) const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;

 private:
  int decimals_;
};

// Date and time (both flags), date only (hasDatePart alone) or time only (hasTimePart
// alone). With equal flags values are converted between local time and UTC; with different
// flags they are held as UTC values whose fields are the wall values.
class ZymDataDateField final : public ZymDataField {
 public:
  explicit ZymDataDateField(QString name, bool hasDatePart = true, bool hasTimePart = true,
                            QString presentation = {});
  [[nodiscard]] bool hasDatePart() const { return hasDatePart_; }
  [[nodiscard]] bool hasTimePart() const { return hasTimePart_; }
  [[nodiscard]] bool convertsZone() const { return hasDatePart_ == hasTimePart_; }
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::date; }
  [[nodiscard]] ZymValue defaultValue() const override;
  // A text that is not ISO-8601 throws datetime::DateTimeFormatError; nothing is stored.
  void setValue(ZymFieldValues& values, ZymValue value) const override;
  [[nodiscard]] nlohmann::ordered_json convertToJson(const ZymValue& stored) const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
  [[nodiscard]] QString formattedValue(const ZymDataItem& record,
                                       const QString& languageCode) const override;

  // The date a text stands for in this field, as setValue stores it.
  [[nodiscard]] datetime::DateTime parse(const QString& text) const;

 private:
  bool hasDatePart_;
  bool hasTimePart_;
};

class ZymDataBinaryField final : public ZymDataField {
 public:
  using ZymDataField::ZymDataField;
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::binary; }
  [[nodiscard]] ZymValue defaultValue() const override;
  void setValue(ZymFieldValues& values, ZymValue value) const override;
  [[nodiscard]] nlohmann::ordered_json convertToJson(const ZymValue& stored) const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
};

class ZymDataBoolField final : public ZymDataField {
 public:
  using ZymDataField::ZymDataField;
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::boolean; }
  [[nodiscard]] ZymValue defaultValue() const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
};

// Base of the kinds that point to other records (or enumeration values, or rows).
class ZymDataBaseReferenceField : public ZymDataField {
 public:
  ZymDataBaseReferenceField(QString name, ZymItemType referentType, QString presentation = {});
  [[nodiscard]] const ZymItemType& referentType() const { return referentType_; }
  // The referent from the cache (see each kind); null only where a kind allows it.
  [[nodiscard]] virtual ZymDataItemPtr getReferent(const ZymDataItem& owner,
                                                   bool allowNull = false) const = 0;

 private:
  ZymItemType referentType_;
};

// Stores the referent's id as text.
class ZymDataReferenceField : public ZymDataBaseReferenceField {
 public:
  using ZymDataBaseReferenceField::ZymDataBaseReferenceField;
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::reference; }
  [[nodiscard]] ZymValue defaultValue() const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
  [[nodiscard]] QString formattedValue(const ZymDataItem& record,
                                       const QString& languageCode) const override;
  // Empty id: null with allowNull, else a new empty record of the referent type. An id
  // not in the cache: null with allowNull, else reported as a missing referent and a new
  // empty record.
  [[nodiscard]] ZymDataItemPtr getReferent(const ZymDataItem& owner,
                                           bool allowNull = false) const override;
};

// Stores "<id>.<ServerTypeName>"; its referent type is the base record type.
class ZymDataUntypedReferenceField final : public ZymDataReferenceField {
 public:
  ZymDataUntypedReferenceField(QString name, ZymItemType defaultReferentType,
                               QString presentation = {});
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::untypedReference; }
  [[nodiscard]] const ZymItemType& defaultReferentType() const { return defaultReferentType_; }
  // The default referent type, or the first registered type when that is the base type.
  [[nodiscard]] ZymItemType realDefaultReferentType() const;
  // A text naming an unregistered type reads as one naming no type: null with allowNull,
  // else a new empty record of the real default referent type.
  [[nodiscard]] ZymDataItemPtr getReferent(const ZymDataItem& owner,
                                           bool allowNull = false) const override;

 private:
  ZymItemType defaultReferentType_;
};

// Stores the enumeration value's integer.
class ZymDataEnumReferenceField final : public ZymDataBaseReferenceField {
 public:
  using ZymDataBaseReferenceField::ZymDataBaseReferenceField;
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::enumReference; }
  [[nodiscard]] ZymValue defaultValue() const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
  // The enumeration value of the stored integer (the value 0 for an unknown integer; the
  // integer under an empty name for an enumeration without a value 0).
  [[nodiscard]] ZymDataItemPtr getReferent(const ZymDataItem& owner,
                                           bool allowNull = false) const override;
};

// A table part: a list of row records of the row type (the referent type).
class ZymDataReferenceListField final : public ZymDataBaseReferenceField {
 public:
  using ZymDataBaseReferenceField::ZymDataBaseReferenceField;
  [[nodiscard]] ZymFieldKind kind() const override { return ZymFieldKind::referenceList; }
  // A new empty list (getFieldValue stores it on first read).
  [[nodiscard]] ZymValue defaultValue() const override;
  // A list of records is stored as it is; a JSON list is read row by row (maps, records
  // of the row type or id texts; duplicate ids are dropped); anything else stores an empty
  // list. The field then counts as loaded.
  void setValue(ZymFieldValues& values, ZymValue value) const override;
  // Reads rows straight from a JSON list, without copying it first.
  void setRowsFromJson(ZymFieldValues& values, const nlohmann::ordered_json& rows) const;
  [[nodiscard]] nlohmann::ordered_json convertToJson(const ZymValue& stored) const override;
  [[nodiscard]] int compareTo(const ZymDataItem& a, const ZymDataItem& b) const override;
  [[nodiscard]] ZymDataItemPtr getReferent(const ZymDataItem& owner,
                                           bool allowNull = false) const override;
};

// The parsed form of an untyped reference text "<id>.<ServerTypeName>".
struct UntypedId {
  QString id;
  ZymItemType type;          // none when the text names no type or an unregistered one
  bool unknownType = false;  // the text names a type that is not registered

  [[nodiscard]] static UntypedId parse(const QString& text);
};

}  // namespace zym
