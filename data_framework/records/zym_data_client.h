#pragma once

#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_enum.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zym {

class ZymDataContext;
class ZymDataProvider;

// One cache entry: the cached instance.
struct ZymDataCachedItem {
  ZymDataItemPtr item;
};

// The cache bucket of one type: key text (the primary key value) -> entry, in insertion
// order.
class ZymItemList final {
 public:
  // Merges an item: a type without primary key or an empty key is not cached; a different
  // instance of exactly the same type under the key receives the values the new item
  // holds (fields it does not hold keep their cached values) and stays; otherwise the new
  // item becomes the cached instance. Returns the instance kept (null when not cached).
  ZymDataItemPtr add(const ZymDataItemPtr& item);
  [[nodiscard]] const ZymDataCachedItem* getItem(const QString& key) const;
  [[nodiscard]] QStringList keys() const;
  [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }
  void clear();

 private:
  std::vector<ZymDataCachedItem> entries_;
  std::vector<QString> keys_;
  QHash<QString, int> positions_;
};

// Everything the registry keeps about one type, created on first use and never removed;
// records share it, so one that outlives its registry stays safe to use.
class ZymTypeEntry final {
 public:
  explicit ZymTypeEntry(ZymItemType type) : type_(type) {}

  [[nodiscard]] const ZymItemType& type() const { return type_; }
  [[nodiscard]] const ZymDataItemPtr& prototype() const { return prototype_; }
  [[nodiscard]] bool isRegistered() const { return prototype_ != nullptr; }
  [[nodiscard]] ZymFieldList& fieldList() { return fieldList_; }
  [[nodiscard]] QStringList& predefinedList() { return predefinedList_; }
  [[nodiscard]] ZymParamList& params() { return params_; }
  [[nodiscard]] ZymItemList& cache() { return cache_; }

 private:
  friend class ZymDataClient;

  ZymItemType type_;
  ZymDataItemPtr prototype_;
  ZymFieldList fieldList_;
  QStringList predefinedList_;
  ZymParamList params_;
  ZymItemList cache_;
  std::optional<std::vector<ZymTypeEntry*>> subtypes_;
};

// The registry of record and enumeration types, their enumeration values and their
// identity-map cache: one instance per type and id. Each ZymDataContext owns one; client()
// is the current context's.
class ZymDataClient final {
 public:
  [[nodiscard]] static ZymDataClient& client();
  ~ZymDataClient();
  ZymDataClient(const ZymDataClient&) = delete;
  ZymDataClient& operator=(const ZymDataClient&) = delete;

  // ---- Registry -----------------------------------------------------------------------
  // Stores the provider, the prototype and its server type name, starts an empty field
  // list, predefined list and primary key, then runs the prototype's initialize.
  template <class T>
  void registerDataItem(std::shared_ptr<T> prototype,
                        std::shared_ptr<ZymDataProvider> remoteProvider = nullptr) {
    (void)ZymItemType::of<T>();  // lets the type answer subtype questions
    registerPrototype(std::move(prototype), std::move(remoteProvider));
  }
  // Runs initialize of every registered enumeration again, only while a screen context
  // exists (hasNavigationContext).
  void initializeEnums();
  // Tells whether a screen context exists; none set: there is none.
  void setNavigationContextProbe(std::function<bool()> probe) {
    navigationContextProbe_ = std::move(probe);
  }
  [[nodiscard]] bool hasNavigationContext() const {
    return navigationContextProbe_ && navigationContextProbe_();
  }

  // The values of each initialised enumeration type (ZymEnum reads and stores them here).
  [[nodiscard]] std::unordered_map<ZymItemType, ZymEnumValues>& enumValues() { return enumValues_; }

  [[nodiscard]] std::vector<ZymDataItemPtr> registeredDataItems() const;
  [[nodiscard]] int registeredDataItemsCount() const;
  [[nodiscard]] QStringList getAllRegisteredServerNames() const;
  [[nodiscard]] bool isRegistered(const ZymItemType& type) const;
  [[nodiscard]] bool isRegisteredByServerName(const QString& serverName) const;
  // Throw runtime::ArgumentError naming the type and the count of registered types.
  [[nodiscard]] ZymItemType getTypeByName(const QString& typeName) const;
  [[nodiscard]] ZymItemType getTypeByServerName(const QString& serverName) const;
  [[nodiscard]] ZymDataItemPtr getNewObject(const ZymItemType& type) const;
  [[nodiscard]] ZymDataItemPtr getNewObjectByTypeName(const QString& typeName) const;
  template <class T>
  [[nodiscard]] std::shared_ptr<T> getNewObject() const {
    return std::dynamic_pointer_cast<T>(getNewObject(ZymItemType::of<T>()));
  }
  [[nodiscard]] const ZymFieldList& getFieldList(const ZymItemType& type) const;
  [[nodiscard]] const QStringList& getPredefinedList(const ZymItemType& type) const;
  // Created empty on first access, registered or not.
  [[nodiscard]] ZymParamList& getParamList(const ZymItemType& type);
  // The reference field a dotted path ends in, or null.
  [[nodiscard]] const ZymDataBaseReferenceField* getReferentFieldByFullPath(
      const ZymItemType& type, const QString& path) const;

  // ---- Cache ----------------------------------------------------------------------------
  // Merges each item into the bucket of its own runtime type, in list order.
  void addItemsToCache(const ZymRecordList& items, const QString& tag = {});
  // Merges one item; returns the cached instance (null when it is not cacheable).
  ZymDataItemPtr addItemToCache(const ZymDataItemPtr& item);
  // The cached item of the type's own bucket; when none: null with allowNull, else a new
  // empty instance (not cached).
  [[nodiscard]] ZymDataItemPtr getItemsFromCache(const ZymItemType& type, const QString& id,
                                                 bool allowNull = false) const;
  // The cached instance of the type or of a registered subtype, or null.
  [[nodiscard]] ZymDataItemPtr getItemsFromCacheTyped(const ZymItemType& type,
                                                      const QString& id) const;
  template <class T>
  [[nodiscard]] std::shared_ptr<T> getItemsFromCacheTyped(const QString& id) const {
    return std::dynamic_pointer_cast<T>(getItemsFromCacheTyped(ZymItemType::of<T>(), id));
  }
  [[nodiscard]] QStringList getCachedItemIds(const ZymItemType& type) const;
  // The type's bucket, created empty on first use.
  [[nodiscard]] ZymItemList& itemsCacheByType(const ZymItemType& type);

  // The registry entry of a type, created on first use.
  [[nodiscard]] ZymTypeEntry& entry(const ZymItemType& type) const;
  // The same entry, shared: what a record holds.
  [[nodiscard]] std::shared_ptr<ZymTypeEntry> sharedEntry(const ZymItemType& type) const;

 private:
  friend class ZymDataContext;
  ZymDataClient() = default;
  void registerPrototype(ZymDataItemPtr prototype, std::shared_ptr<ZymDataProvider> provider);
  [[nodiscard]] ZymTypeEntry* registeredEntryByName(const QString& typeName) const;
  [[nodiscard]] const std::vector<ZymTypeEntry*>& subtypesOf(ZymTypeEntry& entry) const;
  [[nodiscard]] QString notRegistered(const char* operation, const QString& name) const;

  mutable std::unordered_map<ZymItemType, std::shared_ptr<ZymTypeEntry>> entries_;
  std::vector<ZymTypeEntry*> registrationOrder_;
  QHash<QString, ZymTypeEntry*> byTypeName_;
  QHash<QString, ZymTypeEntry*> byServerName_;
  std::vector<QString> serverNamesInOrder_;
  std::unordered_map<ZymItemType, ZymEnumValues> enumValues_;
  std::function<bool()> navigationContextProbe_;
};

}  // namespace zym
