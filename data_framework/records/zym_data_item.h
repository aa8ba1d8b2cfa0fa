#pragma once

// A record type is a C++ subclass of ZymDataItem held by std::shared_ptr (ZymDataItemPtr).
// It keeps no data members for its fields: values live in the record's ZymFieldValues and
// the field list lives in ZymDataClient, filled once by `initialize` when the type is
// registered. A minimal declaration with a few fields:
//
//   class TestTeam final : public zym::ZymDataItem {
//    public:
//     void initialize() override {
//       addField(std::make_shared<zym::ZymDataStringField>("id"), true);  // primary key
//       addField(std::make_shared<zym::ZymDataStringField>("name"));
//       addField(std::make_shared<zym::ZymDataIntField>("rank"));
//       addField(std::make_shared<zym::ZymDataDateField>("founded", true, false));  // date only
//       addField(std::make_shared<zym::ZymDataReferenceField>(
//           "cityId", zym::ZymItemType::of<TestCity>()));
//       addField(std::make_shared<zym::ZymDataEnumReferenceField>(
//           "status", zym::ZymItemType::of<TestStatus>()));
//       addField(std::make_shared<zym::ZymDataReferenceListField>(
//           "players", zym::ZymItemType::of<TestTeamPlayerRow>()));
//     }
//     QString typeName() const override { return QStringLiteral("TestTeam"); }
//     QString apiRequestItems() const override { return QStringLiteral("/Api/TestTeam"); }
//     zym::ZymDataItemPtr getNewObject() const override { return std::make_shared<TestTeam>(); }
//     QString id() const override { return stringValue(QStringLiteral("id")); }
//     QString name() const { return stringValue(QStringLiteral("name")); }
//     void setName(const QString& v) { setFieldValue(QStringLiteral("name"), v); }
//   };
//
//   zym::ZymDataClient::client().registerDataItem(std::make_shared<TestTeam>(), provider);
//
// The class name (without namespaces) is the type's own name in the registry; `typeName`
// is the server type name and is the same text for declared types.

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_field_list.h"
#include "data_framework/records/zym_field_slot.h"
#include "data_framework/records/zym_field_values.h"
#include "data_framework/records/zym_item_type.h"
#include "data_framework/records/zym_validate_result.h"
#include "data_framework/records/zym_value.h"
#include "platform/datetime/date_time.h"

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zym {

class ZymCancelToken;
class ZymDataRequestParams;
class ZymDataProvider;
class ZymTypeEntry;

// Life state of a record on this client; JSON carries the index.
enum class ZymDataItemState { unknown = 0, create = 1, edit = 2, fill = 3 };

// Document state as the server knows it; JSON carries the index. The unknownN members
// keep the server's numbering.
enum class ZymDataItemDocState {
  created = 0,
  saved = 1,
  deleted = 2,
  unknown3 = 3,
  template_ = 4,
  unknown5 = 5,
  unknown6 = 6,
  unknown7 = 7,
  handled = 8,
  unknown9 = 9,
  unknown10 = 10,
  unknown11 = 11,
  unknown12 = 12,
  unknown13 = 13,
  unknown14 = 14,
  unknown15 = 15,
  predefined = 16,
};

enum class ZymDataStorageType { server, local };

// Offline synchronisation mark; the framework never changes it.
enum class SyncStatus { none, changedLocally, changedOnServer };

// Referent state of a reference field, computed on demand.
enum class ZymReferentState { notSet, missing, loaded };

inline constexpr const char* kZymEmptyGuid = "00000000-0000-0000-0000-000000000000";

// Options of getById.
struct ZymGetByIdOptions {
  bool autoRepeat = false;
  int autoRepeatCount = 1000;
  // Reference paths to read with the record; none: every reference path of the type.
  std::optional<QStringList> loadReference{};
};

// Options of select.
struct ZymSelectOptions {
  // Attempts in all; 0 makes one attempt without repeats.
  int autoRepeatCount = 3;
  std::shared_ptr<ZymCancelToken> cancelToken{};
  std::optional<QStringList> loadReference{};
  ZymDataStorageType storageType = ZymDataStorageType::server;
};

// Options of copyFieldValues (designated initialisers read well at the call site:
// `target.copyFieldValues(source, {.copyEmptyFields = false})`).
struct ZymCopyOptions {
  bool cloneAsCopy = false;
  bool copyEmptyFields = true;
  QStringList excludeFields{};
  std::optional<QStringList> includeFields{};
  bool onlyMapFields = false;
  // Source field name -> target field name.
  QHash<QString, QString> translateMap{};
  // Copy only the fields the source holds (and table parts it loaded), in the record and in
  // the table-part rows it shares with the target: the cache merge uses it so that a
  // partial answer never wipes values it did not carry.
  bool onlySetFields = false;
};

class ZymDataItem : public std::enable_shared_from_this<ZymDataItem> {
 public:
  ZymDataItem();
  virtual ~ZymDataItem();
  ZymDataItem(const ZymDataItem&) = delete;
  ZymDataItem& operator=(const ZymDataItem&) = delete;

  // ---- Overridable by declarations and model classes -------------------------------
  // Registers the fields (addField) and predefined records (addPredefined). The base
  // registers nothing.
  virtual void initialize();
  // The server type name; the base gives the class name.
  [[nodiscard]] virtual QString typeName() const;
  // The items endpoint; the base throws "api Request Items is not overrided".
  [[nodiscard]] virtual QString apiRequestItems() const;
  // A new empty record of the type; the base throws.
  [[nodiscard]] virtual ZymDataItemPtr getNewObject() const;
  // The primary key value as text; the base gives empty text.
  [[nodiscard]] virtual QString id() const;
  // Writes the primary key field.
  virtual void setId(const QString& id);
  virtual void newRecordFill();
  virtual void copyRecordFill();
  [[nodiscard]] virtual bool isFieldRequired(const QString& name) const;
  [[nodiscard]] virtual bool isExtensible() const;
  [[nodiscard]] virtual QString additionalDataField() const;
  [[nodiscard]] virtual QString extensionTypeField() const;
  [[nodiscard]] virtual datetime::DateTime lastChangeTime() const;
  [[nodiscard]] virtual datetime::DateTime lastChangeTimeServer() const;
  [[nodiscard]] virtual datetime::DateTime lastChangeTimeLocal() const;
  virtual void setLastChangeTimeLocal(const datetime::DateTime& value);
  [[nodiscard]] virtual ZymValue getFieldValue(const QString& name,
                                               bool allowNullValue = false) const;
  virtual void fromJson(const nlohmann::ordered_json& json);
  [[nodiscard]] virtual ZymDataItemPtr clone(bool cloneAsCopy = false,
                                             const QStringList& excludeFields = {}) const;
  [[nodiscard]] virtual ZymValidateResult validateFieldValues() const;
  [[nodiscard]] virtual QString toString() const;
  [[nodiscard]] virtual bool postItemsSeparately() const;
  [[nodiscard]] virtual bool createOnServer() const;
  // Record equality: the same runtime type and the same primary key value (a type without
  // a primary key: the same object). Enumeration values compare their integer instead.
  [[nodiscard]] virtual bool equal(const ZymDataItem& other) const;
  [[nodiscard]] virtual std::size_t hashCode() const;

  // ---- Members ----------------------------------------------------------------------
  [[nodiscard]] ZymDataItemState state() const { return state_; }
  void setState(ZymDataItemState state) { state_ = state; }
  [[nodiscard]] ZymDataItemDocState docState() const { return docState_; }
  void setDocState(ZymDataItemDocState state) { docState_ = state; }
  [[nodiscard]] ZymDataStorageType storageType() const { return storageType_; }
  void setStorageType(ZymDataStorageType type) { storageType_ = type; }
  [[nodiscard]] SyncStatus syncStatus() const { return syncStatus_; }
  void setSyncStatus(SyncStatus status) { syncStatus_ = status; }
  // Microseconds since the epoch of the last fill from JSON; 0 before.
  [[nodiscard]] std::int64_t loadTime() const { return loadTime_; }
  void setLoadTime(std::int64_t micros) { loadTime_ = micros; }
  [[nodiscard]] bool readFromServer() const { return readFromServer_; }
  void setReadFromServer(bool value) { readFromServer_ = value; }
  [[nodiscard]] ZymFieldValues& fieldValues();
  [[nodiscard]] const ZymFieldValues& fieldValues() const;

  // ---- Type data ----------------------------------------------------------------------
  [[nodiscard]] ZymItemType itemType() const;
  [[nodiscard]] const ZymFieldList& fieldList() const;
  [[nodiscard]] const QStringList& predefinedList() const;
  [[nodiscard]] ZymParamList& paramList() const;
  [[nodiscard]] QString primaryKeyField() const;
  void setPrimaryKeyField(const QString& name);
  // Throws "RemoteProvider not set" when the type has none.
  [[nodiscard]] std::shared_ptr<ZymDataProvider> remoteProvider() const;
  void setRemoteProvider(std::shared_ptr<ZymDataProvider> provider);
  [[nodiscard]] QString apiPostItems() const { return apiRequestItems() + QStringLiteral("/Post"); }
  [[nodiscard]] QString apiDeleteItems() const {
    return apiRequestItems() + QStringLiteral("/Delete");
  }
  // The fields a list's search text is matched against; record classes name their own. The
  // base: every field but the primary key and the Date, Bool, UntypedReference and
  // EnumReference fields, in field-list order.
  [[nodiscard]] virtual QStringList searchFieldList() const;
  // True when id is empty text or the all-zero GUID.
  [[nodiscard]] bool isEmpty() const;
  [[nodiscard]] bool isNotEmpty() const { return !isEmpty(); }
  void setOwnerId(const ZymValue& owner);

  // Registration, from initialize: a later field of the same name replaces the object and
  // keeps the first position.
  void addField(std::shared_ptr<ZymDataField> field, bool primaryKey = false);
  void addPredefined(const ZymDataItem& record);

  // ---- Values ---------------------------------------------------------------------------
  // Normalises and stores: an enumeration value becomes its integer, a record its id (or
  // "<id>.<typeName>" for an untyped reference), a date its ISO-8601 text, a text for a
  // String field with maxLength is cut (not the primary key). Throws for a name that is no
  // field of the type.
  void setFieldValue(const QString& name, const ZymValue& value);
  void setFieldValue(const ZymDataField& field, const ZymValue& value);
  void setFieldEmpty(const QString& name);
  // Throws for a name that is no field of the type.
  [[nodiscard]] const ZymDataField& getField(const QString& name) const;
  [[nodiscard]] const ZymDataField* findField(const QString& name) const;
  [[nodiscard]] bool isReferenceField(const QString& name) const;
  [[nodiscard]] bool isTableLoaded(const QString& name) const;

  // Typed reads over getFieldValue (for declarations' accessors).
  [[nodiscard]] QString stringValue(const QString& name) const;
  [[nodiscard]] std::int64_t intValue(const QString& name) const;
  [[nodiscard]] double doubleValue(const QString& name) const;
  [[nodiscard]] bool boolValue(const QString& name) const;
  [[nodiscard]] datetime::DateTime dateValue(const QString& name) const;
  [[nodiscard]] QByteArray bytesValue(const QString& name) const;
  [[nodiscard]] ZymRecordListPtr rowsValue(const QString& name) const;

  // ---- Declared fields by position (generated accessors) ---------------------------------
  // As addField; throws when the field does not land at the slot's position under its name
  // (the slot's accessors would read another field).
  void addField(ZymFieldSlot slot, std::shared_ptr<ZymDataField> field, bool primaryKey = false);
  // What the base getFieldValue gives for the slot's field, found by position (an override
  // of getFieldValue does not apply). A record whose type does not have the field at that
  // position (a type never registered) goes by the name, with getFieldValue's messages.
  [[nodiscard]] ZymValue fieldValue(ZymFieldSlot slot) const;
  void setFieldValue(ZymFieldSlot slot, const ZymValue& value);
  [[nodiscard]] QString stringValue(ZymFieldSlot slot) const;
  [[nodiscard]] std::int64_t intValue(ZymFieldSlot slot) const;
  [[nodiscard]] double doubleValue(ZymFieldSlot slot) const;
  [[nodiscard]] bool boolValue(ZymFieldSlot slot) const;
  [[nodiscard]] datetime::DateTime dateValue(ZymFieldSlot slot) const;
  [[nodiscard]] QByteArray bytesValue(ZymFieldSlot slot) const;
  // As getReferent of the slot's name.
  [[nodiscard]] ZymDataItemPtr getReferent(ZymFieldSlot slot) const;

  // item[name] reads with getFieldValue; item[name] = value writes with setFieldValue.
  class FieldRef final {
   public:
    FieldRef(ZymDataItem& item, QString name) : item_(item), name_(std::move(name)) {}
    FieldRef& operator=(const ZymValue& value) {
      item_.setFieldValue(name_, value);
      return *this;
    }
    operator ZymValue() const { return item_.getFieldValue(name_); }

   private:
    ZymDataItem& item_;
    QString name_;
  };
  [[nodiscard]] FieldRef operator[](const QString& name) { return FieldRef(*this, name); }
  [[nodiscard]] ZymValue operator[](const QString& name) const { return getFieldValue(name); }

  // ---- Copies and identity -------------------------------------------------------------
  void copyFieldValues(const ZymDataItem& source, const ZymCopyOptions& options = {});
  template <class T>
  [[nodiscard]] std::shared_ptr<T> cloneAs(bool cloneAsCopy = false) const {
    return std::dynamic_pointer_cast<T>(clone(cloneAsCopy));
  }
  // A new GUID as id, state create, and into the cache. The record must be held by a
  // shared pointer.
  void newRecord();
  // Every field compares equal (compareTo 0).
  [[nodiscard]] bool isEqual(const ZymDataItem& other) const;
  [[nodiscard]] bool operator==(const ZymDataItem& other) const { return equal(other); }

  // ---- JSON -------------------------------------------------------------------------------
  // The object API body: set fields in field-list order (a deleted document: its primary
  // key only), the extension type of an extensible type, then "state", "docState" and
  // "newTableLogic". Throws "RemoteProvider not set" for a type without provider. Record
  // classes may override it to tidy values before they are sent (names normalised).
  [[nodiscard]] virtual nlohmann::ordered_json toJson(const QStringList& excludeFields = {}) const;
  // Fills from JSON this client wrote itself: table parts keep their stored doc states.
  void restoreFromJson(const nlohmann::ordered_json& json);

  // ---- Referents from the cache ---------------------------------------------------------
  // Reference and UntypedReference: never null (a new empty record when missing, which is
  // reported); EnumReference: the enumeration value. Other kinds throw
  // "field <name> is not ReferencedField".
  [[nodiscard]] ZymDataItemPtr getReferent(const QString& name) const;
  // As getReferent, but null when the referent is missing or unset; null for a table part.
  [[nodiscard]] ZymDataItemPtr getReferentOrNull(const QString& name) const;
  // The cached referent, or null; a missing referent is reported.
  [[nodiscard]] ZymDataItemPtr referentIfLoaded(const QString& name) const;
  [[nodiscard]] ZymReferentState referentState(const QString& name) const;
  template <class T>
  [[nodiscard]] std::shared_ptr<T> getReferentAs(const QString& name) const {
    return std::dynamic_pointer_cast<T>(getReferent(name));
  }
  template <class T>
  [[nodiscard]] std::shared_ptr<T> referentIfLoadedAs(const QString& name) const {
    return std::dynamic_pointer_cast<T>(referentIfLoaded(name));
  }
  // Walks "a.b.c" through reference fields; null when no segment names a field.
  [[nodiscard]] ZymValue getFieldValueByFullPath(const QString& path) const;

  // ---- Persistence --------------------------------------------------------------------------
  // Each completes later; the record must be held by a shared pointer. Failures of the
  // requests pass on unchanged and leave the record as it was.
  // Server: saves the record, reading back every reference path, and takes the saved copy's
  // values, states and row states. Local: writes it to the device store.
  [[nodiscard]] virtual QCoro::Task<> post();
  // Saves records of one type (the receiver's storage decides where); on the server each
  // listed record takes the values of the saved copy of its id and becomes state fill.
  [[nodiscard]] QCoro::Task<> postItems(ZymRecordList items);
  // Deletes the record on the server, whatever its storage.
  [[nodiscard]] QCoro::Task<> removeItem();
  // Re-reads the record by its id and takes the values and states found. Gives this record,
  // or null when the server has no record of the id: then the record keeps its values,
  // states and table parts. On local storage an id the store lacks throws ZymDataException
  // and the record stays unchanged.
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> getById(ZymGetByIdOptions options = {});
  // Records of a type that pass the filter.
  [[nodiscard]] static QCoro::Task<ZymRecordList> selectRecords(ZymItemType type,
                                                                ZymDataRequestParams filter,
                                                                ZymSelectOptions options = {});
  // (The parameters' type is a template parameter only so that this header need not include
  // the query layer; callers pass a ZymDataRequestParams.)
  template <class T, class Params = ZymDataRequestParams>
  [[nodiscard]] static QCoro::Task<std::vector<std::shared_ptr<T>>> select(
      Params filter, ZymSelectOptions options = {});
  // The record as its own storage holds it now, deleted or not (not copied into this one);
  // a new empty record when there is none.
  [[nodiscard]] QCoro::Task<ZymDataItemPtr> selectRecordFromDb(
      std::optional<QStringList> referenceList = std::nullopt) const;
  template <class T>
  [[nodiscard]] QCoro::Task<std::shared_ptr<T>> selectFromDb(
      std::optional<QStringList> referenceList = std::nullopt) const;

 protected:
  // The record's own type-registry entry, resolved on first use.
  [[nodiscard]] ZymTypeEntry& typeEntry() const;

 private:
  // The slot's field when the type has it at that position.
  [[nodiscard]] const ZymDataField* fieldAt(ZymFieldSlot slot) const;
  // The stored value of the slot's field; null when it is unset or the type lacks the field.
  [[nodiscard]] const ZymValue* storedValue(ZymFieldSlot slot) const;
  void readFromJson(const nlohmann::ordered_json& json);
  void readAdditionalData(const nlohmann::ordered_json& json);
  void setFieldValueFromJson(const ZymDataField& field, const nlohmann::ordered_json& value);
  void copyTablePart(const ZymDataItem& source, const ZymDataField& field,
                     const QString& targetName, const ZymCopyOptions& options);
  void repointRowOwners(const QString& previousId);
  [[nodiscard]] ZymValue normalise(const ZymDataField& field, const ZymValue& value) const;

  ZymDataItemState state_ = ZymDataItemState::unknown;
  ZymDataItemDocState docState_ = ZymDataItemDocState::created;
  ZymDataStorageType storageType_ = ZymDataStorageType::server;
  SyncStatus syncStatus_ = SyncStatus::none;
  bool readFromServer_ = false;
  std::int64_t loadTime_ = 0;
  // Shared with the registry that made the record, so the record stays safe to use when
  // that registry's context is gone.
  mutable std::shared_ptr<ZymTypeEntry> typeEntry_;
  mutable ZymFieldValues values_;
};

// A reference text holds an id: its part before the first point, trimmed, is neither
// empty nor the all-zero GUID.
[[nodiscard]] bool zymReferenceIsSet(const QString& reference);
[[nodiscard]] ZymReferentState zymReferentStateOf(const QString& reference, bool loaded);

}  // namespace zym

namespace zym::detail {
template <class T>
[[nodiscard]] QCoro::Task<std::vector<std::shared_ptr<T>>> castRecords(
    QCoro::Task<ZymRecordList> task) {
  const ZymRecordList records = co_await std::move(task);
  std::vector<std::shared_ptr<T>> out;
  out.reserve(records.size());
  for (const ZymDataItemPtr& record : records) {
    if (auto typed = std::dynamic_pointer_cast<T>(record)) out.push_back(std::move(typed));
  }
  co_return out;
}
template <class T>
[[nodiscard]] QCoro::Task<std::shared_ptr<T>> castRecord(QCoro::Task<ZymDataItemPtr> task) {
  const ZymDataItemPtr record = co_await std::move(task);
  co_return std::dynamic_pointer_cast<T>(record);
}
}  // namespace zym::detail

template <class T, class Params>
QCoro::Task<std::vector<std::shared_ptr<T>>> zym::ZymDataItem::select(Params filter,
                                                                      ZymSelectOptions options) {
  return detail::castRecords<T>(
      selectRecords(ZymItemType::of<T>(), std::move(filter), std::move(options)));
}

template <class T>
QCoro::Task<std::shared_ptr<T>> zym::ZymDataItem::selectFromDb(
    std::optional<QStringList> referenceList) const {
  return detail::castRecord<T>(selectRecordFromDb(std::move(referenceList)));
}

template <>
struct std::hash<zym::ZymDataItem> {
  std::size_t operator()(const zym::ZymDataItem& item) const noexcept { return item.hashCode(); }
};
