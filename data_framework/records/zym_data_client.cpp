#include "data_framework/records/zym_data_client.h"

#include "data_framework/records/zym_data_context.h"
#include "platform/runtime/errors.h"

namespace zym {

// ---- ZymItemList ---------------------------------------------------------------------------

ZymDataItemPtr ZymItemList::add(const ZymDataItemPtr& item) {
  if (!item) return nullptr;
  const QString keyField = item->primaryKeyField();
  if (keyField.isEmpty()) return nullptr;
  const QString key = item->getFieldValue(keyField, true).toText();
  if (key.isEmpty()) return nullptr;

  const auto found = positions_.constFind(key);
  if (found == positions_.constEnd()) {
    positions_.insert(key, static_cast<int>(entries_.size()));
    keys_.push_back(key);
    entries_.push_back(ZymDataCachedItem{item});
    return item;
  }
  ZymDataCachedItem& entry = entries_[*found];
  const ZymDataItemPtr& cached = entry.item;
  if (cached != item && cached && typeid(*cached) == typeid(*item)) {
    // Only what the newer copy carries: a partial answer must not wipe the rest.
    cached->copyFieldValues(*item, {.onlySetFields = true});
    entry = ZymDataCachedItem{cached};
    return cached;
  }
  entry = ZymDataCachedItem{item};
  return item;
}

const ZymDataCachedItem* ZymItemList::getItem(const QString& key) const {
  const auto found = positions_.constFind(key);
  return found == positions_.constEnd() ? nullptr : &entries_[*found];
}

QStringList ZymItemList::keys() const { return QStringList(keys_.begin(), keys_.end()); }

void ZymItemList::clear() {
  entries_.clear();
  keys_.clear();
  positions_.clear();
}

// ---- ZymDataClient -------------------------------------------------------------------------

ZymDataClient& ZymDataClient::client() { return ZymDataContext::current().client(); }

ZymDataClient::~ZymDataClient() {
  // Cached records and prototypes hold their entries: dropping them breaks those cycles.
  // Field lists and parameters stay for records that outlive the registry.
  for (auto& [type, typeEntry] : entries_) {
    typeEntry->prototype_.reset();
    typeEntry->cache_.clear();
    typeEntry->subtypes_.reset();
  }
}

std::shared_ptr<ZymTypeEntry> ZymDataClient::sharedEntry(const ZymItemType& type) const {
  auto found = entries_.find(type);
  if (found == entries_.end()) {
    found = entries_.emplace(type, std::make_shared<ZymTypeEntry>(type)).first;
  }
  return found->second;
}

ZymTypeEntry& ZymDataClient::entry(const ZymItemType& type) const {
  auto found = entries_.find(type);
  if (found == entries_.end()) {
    found = entries_.emplace(type, std::make_shared<ZymTypeEntry>(type)).first;
  }
  return *found->second;
}

void ZymDataClient::registerPrototype(ZymDataItemPtr prototype,
                                      std::shared_ptr<ZymDataProvider> provider) {
  ZymTypeEntry& typeEntry = entry(ZymItemType::ofInstance(*prototype));
  if (provider) typeEntry.params_.remoteProvider = std::move(provider);

  const QString typeName = typeEntry.type().name();
  if (!typeEntry.isRegistered()) registrationOrder_.push_back(&typeEntry);
  typeEntry.prototype_ = prototype;
  byTypeName_.insert(typeName, &typeEntry);

  const QString serverName = prototype->typeName();
  if (!byServerName_.contains(serverName)) serverNamesInOrder_.push_back(serverName);
  byServerName_.insert(serverName, &typeEntry);

  typeEntry.fieldList_.clear();
  typeEntry.predefinedList_.clear();
  typeEntry.params_.primaryKeyField.clear();
  for (auto& [type, other] : entries_) other->subtypes_.reset();

  prototype->initialize();
}

void ZymDataClient::initializeEnums() {
  if (!hasNavigationContext()) return;
  for (ZymTypeEntry* typeEntry : registrationOrder_) {
    if (std::dynamic_pointer_cast<ZymEnum>(typeEntry->prototype_)) {
      typeEntry->prototype_->initialize();
    }
  }
}

std::vector<ZymDataItemPtr> ZymDataClient::registeredDataItems() const {
  std::vector<ZymDataItemPtr> out;
  out.reserve(registrationOrder_.size());
  for (const ZymTypeEntry* typeEntry : registrationOrder_) out.push_back(typeEntry->prototype_);
  return out;
}

int ZymDataClient::registeredDataItemsCount() const {
  return static_cast<int>(registrationOrder_.size());
}

QStringList ZymDataClient::getAllRegisteredServerNames() const {
  return QStringList(serverNamesInOrder_.begin(), serverNamesInOrder_.end());
}

bool ZymDataClient::isRegistered(const ZymItemType& type) const {
  const auto found = entries_.find(type);
  return found != entries_.end() && found->second->isRegistered();
}

bool ZymDataClient::isRegisteredByServerName(const QString& serverName) const {
  const ZymTypeEntry* typeEntry = byServerName_.value(serverName, nullptr);
  return typeEntry != nullptr && typeEntry->isRegistered();
}

QString ZymDataClient::notRegistered(const char* operation, const QString& name) const {
  return QStringLiteral("%1: %2 not registered (registered types: %3)")
      .arg(QString::fromLatin1(operation), name)
      .arg(registeredDataItemsCount());
}

ZymTypeEntry* ZymDataClient::registeredEntryByName(const QString& typeName) const {
  ZymTypeEntry* typeEntry = byTypeName_.value(typeName, nullptr);
  return typeEntry != nullptr && typeEntry->isRegistered() ? typeEntry : nullptr;
}

ZymItemType ZymDataClient::getTypeByName(const QString& typeName) const {
  if (const ZymTypeEntry* typeEntry = registeredEntryByName(typeName)) return typeEntry->type();
  throw runtime::ArgumentError(notRegistered("getTypeByName", typeName));
}

ZymItemType ZymDataClient::getTypeByServerName(const QString& serverName) const {
  const ZymTypeEntry* typeEntry = byServerName_.value(serverName, nullptr);
  if (typeEntry != nullptr && typeEntry->isRegistered()) return typeEntry->type();
  throw runtime::ArgumentError(notRegistered("getTypeByServerName", serverName));
}

ZymDataItemPtr ZymDataClient::getNewObject(const ZymItemType& type) const {
  const auto found = entries_.find(type);
  if (found == entries_.end() || !found->second->isRegistered()) {
    throw runtime::ArgumentError(notRegistered("getNewObjectByTypeName", type.name()));
  }
  return found->second->prototype_->getNewObject();
}

ZymDataItemPtr ZymDataClient::getNewObjectByTypeName(const QString& typeName) const {
  if (const ZymTypeEntry* typeEntry = registeredEntryByName(typeName)) {
    return typeEntry->prototype_->getNewObject();
  }
  throw runtime::ArgumentError(notRegistered("getNewObjectByTypeName", typeName));
}

const ZymFieldList& ZymDataClient::getFieldList(const ZymItemType& type) const {
  const auto found = entries_.find(type);
  if (found == entries_.end() || !found->second->isRegistered()) {
    throw runtime::ArgumentError(QStringLiteral("getFieldList: %1 not found").arg(type.name()));
  }
  return found->second->fieldList_;
}

const QStringList& ZymDataClient::getPredefinedList(const ZymItemType& type) const {
  const auto found = entries_.find(type);
  if (found == entries_.end() || !found->second->isRegistered()) {
    throw runtime::ArgumentError(
        QStringLiteral("getPredefinedList: %1 not found").arg(type.name()));
  }
  return found->second->predefinedList_;
}

ZymParamList& ZymDataClient::getParamList(const ZymItemType& type) { return entry(type).params_; }

const ZymDataBaseReferenceField* ZymDataClient::getReferentFieldByFullPath(
    const ZymItemType& type, const QString& path) const {
  ZymItemType current = type;
  const ZymDataBaseReferenceField* candidate = nullptr;
  bool endsInReference = false;
  for (const QString& segment : path.split(QLatin1Char('.'))) {
    const ZymDataField* field = getFieldList(current).find(segment);
    const auto* reference = dynamic_cast<const ZymDataBaseReferenceField*>(field);
    if (reference == nullptr || field->kind() == ZymFieldKind::enumReference) {
      endsInReference = false;
      continue;
    }
    candidate = reference;
    endsInReference = true;
    current = field->kind() == ZymFieldKind::untypedReference ? ZymItemType::of<ZymDataItem>()
                                                              : reference->referentType();
  }
  return endsInReference ? candidate : nullptr;
}

// ---- Cache -----------------------------------------------------------------------------------

ZymItemList& ZymDataClient::itemsCacheByType(const ZymItemType& type) { return entry(type).cache_; }

ZymDataItemPtr ZymDataClient::addItemToCache(const ZymDataItemPtr& item) {
  if (!item) return nullptr;
  return entry(item->itemType()).cache_.add(item);
}

void ZymDataClient::addItemsToCache(const ZymRecordList& items, const QString& /*tag*/) {
  // Each item goes to its own type's bucket: a list answer may mix types.
  for (const ZymDataItemPtr& item : items) addItemToCache(item);
}

ZymDataItemPtr ZymDataClient::getItemsFromCache(const ZymItemType& type, const QString& id,
                                                bool allowNull) const {
  const ZymDataCachedItem* cached = entry(type).cache_.getItem(id);
  if (cached != nullptr) return cached->item;
  if (allowNull) return nullptr;
  return getNewObject(type);
}

const std::vector<ZymTypeEntry*>& ZymDataClient::subtypesOf(ZymTypeEntry& typeEntry) const {
  if (!typeEntry.subtypes_) {
    std::vector<ZymTypeEntry*> subtypes;
    for (ZymTypeEntry* other : registrationOrder_) {
      if (other == &typeEntry || !other->prototype_) continue;
      if (typeEntry.type().isInstance(*other->prototype_)) subtypes.push_back(other);
    }
    typeEntry.subtypes_ = std::move(subtypes);
  }
  return *typeEntry.subtypes_;
}

ZymDataItemPtr ZymDataClient::getItemsFromCacheTyped(const ZymItemType& type,
                                                     const QString& id) const {
  ZymTypeEntry& typeEntry = entry(type);
  if (const ZymDataCachedItem* cached = typeEntry.cache_.getItem(id)) return cached->item;
  for (ZymTypeEntry* subtype : subtypesOf(typeEntry)) {
    if (const ZymDataCachedItem* cached = subtype->cache_.getItem(id)) return cached->item;
  }
  return nullptr;
}

QStringList ZymDataClient::getCachedItemIds(const ZymItemType& type) const {
  return entry(type).cache_.keys();
}

}  // namespace zym
