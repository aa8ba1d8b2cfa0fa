#include "data_framework/settings/zym_user_settings_controller.h"

#include "data_framework/controllers/zym_controller_failures.h"
#include "data_framework/records/zym_data_client.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"

#include <algorithm>
#include <chrono>

namespace zym {
namespace {

const QString kFavoritesPrefix = QStringLiteral("_favorites_");
const QString kRecentPrefix = QStringLiteral("_recent_");
const QString kName = QStringLiteral("name");
const QString kSettings = QStringLiteral("settings");

QString nameOf(const ZymDataItem& record) { return record.stringValue(kName); }
QString settingsOf(const ZymDataItem& record) { return record.stringValue(kSettings); }
void setName(ZymDataItem& record, const QString& name) { record.setFieldValue(kName, name); }
void setSettingsText(ZymDataItem& record, const QString& text) {
  record.setFieldValue(kSettings, text);
}

bool containsRecord(const ZymRecordList& list, const ZymDataItem& item) {
  return std::any_of(list.begin(), list.end(),
                     [&item](const ZymDataItemPtr& other) { return other && other->equal(item); });
}

QStringList splitIds(const QString& text) {
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

// Integers read back unsigned or signed alike; otherwise the JSON kinds must match.
bool sameKind(const nlohmann::ordered_json& value, const nlohmann::ordered_json& model) {
  if (value.is_number_integer() && model.is_number_integer()) return true;
  return value.type() == model.type();
}

}  // namespace

ZymUserSettingsController::ZymUserSettingsController(ZymItemType recordType,
                                                     ZymDataControllerOptions options)
    : ZymBaseController({.requestOnInit = options.requestOnInit,
                         .masterController = options.masterController,
                         .autoRepeat = options.autoRepeat,
                         .autoRepeatCount = options.autoRepeatCount,
                         .controllerMode = options.controllerMode,
                         .dataType = std::move(recordType)}) {}

std::vector<ZymUserSettingsController::Item> ZymUserSettingsController::settingsRecords() const {
  std::vector<Item> records;
  records.reserve(items().size());
  for (const ZymDataItemPtr& item : items()) {
    if (item && dataType().isInstance(*item)) records.push_back(item);
  }
  return records;
}

ZymUserSettingsController::Item ZymUserSettingsController::newEmptyItem() const {
  return ZymDataClient::client().getNewObject(dataType());
}

ZymUserSettingsController::Item ZymUserSettingsController::currentItem() const {
  const ZymDataItemPtr selected = selectedItem();
  if (selected && dataType().isInstance(*selected)) return selected;
  return newEmptyItem();
}

std::shared_ptr<ZymUserSettingsController> ZymUserSettingsController::instance() {
  return std::dynamic_pointer_cast<ZymUserSettingsController>(
      ZymFavoritesStore::applicationStore());
}

void ZymUserSettingsController::onInit() {
  ZymBaseController::onInit();
  // Holding itself as its own store would keep it alive forever.
  if (userSettingsController().get() == static_cast<ZymFavoritesStore*>(this)) {
    setUserSettingsController(nullptr);
  }
}

QCoro::Task<> ZymUserSettingsController::requestItems(std::optional<ZymDataRequestParams> filter,
                                                      QList<ZymUpdateKey> keys) {
  const auto alive = keepAlive();
  co_await ZymBaseController::requestItems(std::move(filter), std::move(keys));
  if (isClosed()) co_return;
  // A repeat is only dropped from the list, never deleted on the server.
  ZymRecordList unique;
  for (const ZymDataItemPtr& item : items()) {
    if (!containsRecord(unique, *item)) unique.push_back(item);
  }
  if (unique.size() != items().size()) setItems(std::move(unique));
}

// ---- Named values ------------------------------------------------------------------------------

ZymUserSettingsController::Item ZymUserSettingsController::getSettingItem(
    const QString& name) const {
  for (const Item& item : settingsRecords()) {
    if (nameOf(*item) == name) return item;
  }
  return nullptr;
}

QCoro::Task<> ZymUserSettingsController::setSettingItem(QString name, QString text) {
  const auto alive = keepAlive();
  Item record = getSettingItem(name);
  if (!record) {
    const ZymDataItemPtr created = co_await doCreateNewItem();
    if (isClosed()) co_return;
    // A second call for the same name made before the first has returned finds this one.
    record = getSettingItem(name);
    if (!record) {
      record = created;
      setName(*record, name);
      ZymRecordList list = items();
      list.push_back(record);
      setItems(std::move(list));
    }
  }
  setSettingsText(*record, text);
  record->setStorageType(storageType());
  postUserSettings(record);
}

QCoro::Task<> ZymUserSettingsController::setSettings(QString name, nlohmann::ordered_json value) {
  const auto alive = keepAlive();
  co_await setSettingItem(std::move(name), QString::fromStdString(value.dump()));
}

nlohmann::ordered_json ZymUserSettingsController::getSettings(
    const QString& name, const nlohmann::ordered_json& defaultValue) const {
  const Item record = getSettingItem(name);
  if (!record) return defaultValue;
  nlohmann::ordered_json decoded;
  try {
    decoded = runtime::parseBoundedJson(settingsOf(*record).toStdString());
  } catch (const nlohmann::json::parse_error&) {
    return defaultValue;  // text the server keeps for us that is not (sane) JSON
  }
  if (!sameKind(decoded, defaultValue)) return defaultValue;
  return decoded;
}

ZymUserSettingsController::Item ZymUserSettingsController::getUserSettingsObject(
    const QString& name) {
  if (Item found = getSettingItem(name)) return found;
  Item record = newEmptyItem();
  record->newRecord();
  setName(*record, name);
  record->setStorageType(storageType());
  ZymRecordList list = items();
  list.push_back(record);
  setItems(std::move(list));
  return record;
}

ZymUserSettingsController::Item ZymUserSettingsController::getFavoriteObject(
    const QString& typeName) {
  return getUserSettingsObject(kFavoritesPrefix + typeName);
}

ZymUserSettingsController::Item ZymUserSettingsController::getRecentObject(
    const QString& typeName) {
  return getUserSettingsObject(kRecentPrefix + typeName);
}

QCoro::Task<bool> ZymUserSettingsController::itemPagePost(ZymItemPagePostOptions options) {
  const auto alive = keepAlive();
  const Item current = currentItem();
  setSettingsText(*current, QString::fromStdString(settingsMap_.dump()));
  current->setStorageType(storageType());
  const bool posted = co_await ZymBaseController::itemPagePost(
      {.goBack = true, .useValidation = true, .enableShowException = options.enableShowException});
  co_return posted;
}

// ---- Favourites and recents --------------------------------------------------------------------

QStringList ZymUserSettingsController::idsOf(const QString& recordName) const {
  const Item record = getSettingItem(recordName);
  return record ? splitIds(settingsOf(*record)) : QStringList();
}

QStringList ZymUserSettingsController::favoriteIds(const QString& typeName) const {
  return idsOf(kFavoritesPrefix + typeName);
}

QStringList ZymUserSettingsController::recentIds(const QString& typeName) const {
  return idsOf(kRecentPrefix + typeName);
}

void ZymUserSettingsController::storeIds(const Item& record, const QStringList& ids) {
  setSettingsText(*record, ids.join(QLatin1Char(',')));
  postUserSettings(record);
}

void ZymUserSettingsController::addFavoriteId(const QString& typeName, const QString& id) {
  const Item record = getFavoriteObject(typeName);
  QStringList ids = splitIds(settingsOf(*record));
  if (addFavoriteTo(ids, id)) storeIds(record, ids);
}

void ZymUserSettingsController::removeFavoriteId(const QString& typeName, const QString& id) {
  const Item record = getFavoriteObject(typeName);
  QStringList ids = splitIds(settingsOf(*record));
  if (!ids.removeOne(id)) return;
  storeIds(record, ids);
}

void ZymUserSettingsController::addRecentId(const QString& typeName, const QString& id) {
  const Item record = getRecentObject(typeName);
  QStringList ids = splitIds(settingsOf(*record));
  if (addRecentTo(ids, id)) storeIds(record, ids);
}

void ZymUserSettingsController::storeFavoriteIds(const QString& typeName, const QStringList& ids) {
  storeIds(getFavoriteObject(typeName), ids);
}

void ZymUserSettingsController::storeRecentIds(const QString& typeName, const QStringList& ids) {
  storeIds(getRecentObject(typeName), ids);
}

// ---- Serialised posting ------------------------------------------------------------------------

void ZymUserSettingsController::postUserSettings(const ZymDataItemPtr& record) {
  latest_.insert(record->id(), record->clone());
  if (containsRecord(queue_, *record)) return;
  queue_.push_back(record);
  if (!posting_) runtime::fireAndForget(runPosting());
}

QCoro::Task<> ZymUserSettingsController::runPosting() {
  const auto alive = keepAlive();
  if (posting_ || isClosed()) co_return;
  if (queue_.empty() && inFlight_.empty()) co_return;
  posting_ = true;
  for (const ZymDataItemPtr& record : queue_) {
    if (!containsRecord(inFlight_, *record)) inFlight_.push_back(record);
  }
  queue_.clear();
  const ZymRecordList batch = inFlight_;
  bool failed = false;
  try {
    co_await postItems(batch);
  } catch (const std::exception& failure) {
    if (isProgrammingFault(std::current_exception())) {
      posting_ = false;
      throw;
    }
    runtime::debugPrint(QStringLiteral("[zym_data] user settings not posted: ") +
                        QString::fromUtf8(failure.what()));
    failed = true;
  }
  if (isClosed()) co_return;
  posting_ = false;

  if (!failed) {
    for (const ZymDataItemPtr& record : queue_) {
      if (const ZymDataItemPtr changed = latest_.value(record->id()))
        record->copyFieldValues(*changed);
    }
    for (const ZymDataItemPtr& record : batch) {
      if (!containsRecord(queue_, *record)) latest_.remove(record->id());
    }
    ZymRecordList list = items();
    for (const ZymDataItemPtr& record : batch) {
      record->setState(ZymDataItemState::fill);
      if (!containsRecord(list, *record)) list.push_back(record);
    }
    setItems(std::move(list));
    inFlight_.clear();
    failedPostings_ = 0;
    co_await runPosting();
    co_return;
  }

  // The records stay in flight and go out again with whatever is queued meanwhile.
  ++failedPostings_;
  if (failedPostings_ < kMaxPostingAttempts) {
    scheduler()(std::chrono::seconds(1), this, [this] { runtime::fireAndForget(runPosting()); });
  }
}

}  // namespace zym
