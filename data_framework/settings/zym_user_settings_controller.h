#pragma once

#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/controllers/zym_favorites_store.h"
#include "data_framework/records/zym_item_type.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zym {

// The signed-in user's settings records, kept on the server or in the local store. Their type
// is given to the constructor: any registered record type with the text fields "name" and
// "settings" (the application gives the model's UserSettings). They hold the favourite ids of each
// type
// ("_favorites_<type>", in the order of adding), the recent ids of each type
// ("_recent_<type>", most recent first) and named values as JSON text. Every change goes
// through one serialised post queue, so quick successive changes never overlap on the wire.
// Controllers keep their favourites and recents through it as their ZymFavoritesStore.
class ZymUserSettingsController final : public ZymBaseController, public ZymFavoritesStore {
  Q_OBJECT

 public:
  // Failed postings in a row after which no timed retry follows.
  static constexpr int kMaxPostingAttempts = 10;

  using Item = ZymDataItemPtr;

  explicit ZymUserSettingsController(ZymItemType recordType,
                                     ZymDataControllerOptions options = {.requestOnInit = true});

  // The application's instance (installed with setApplicationStore), or none.
  [[nodiscard]] static std::shared_ptr<ZymUserSettingsController> instance();

  // The base list request; a record the answer lists more than once is kept once.
  [[nodiscard]] QCoro::Task<> requestItems(std::optional<ZymDataRequestParams> filter = {},
                                           QList<ZymUpdateKey> keys = {}) override;

  // ---- Named values ---------------------------------------------------------------------
  // The first record of that name, or none.
  [[nodiscard]] Item getSettingItem(const QString& name) const;
  // Stores the text in the record of that name (created when missing) and posts it.
  [[nodiscard]] QCoro::Task<> setSettingItem(QString name, QString text);
  [[nodiscard]] QCoro::Task<> setSettings(QString name, nlohmann::ordered_json value);
  // The stored value when it decodes to the same kind of JSON value as the default, else
  // the default.
  [[nodiscard]] nlohmann::ordered_json getSettings(
      const QString& name, const nlohmann::ordered_json& defaultValue) const;
  // The first record of that name; a new one (in the list, not posted) when there is none.
  [[nodiscard]] Item getUserSettingsObject(const QString& name);
  [[nodiscard]] Item getFavoriteObject(const QString& typeName);
  [[nodiscard]] Item getRecentObject(const QString& typeName);

  // The values the settings item page edits; itemPagePost writes them into the current
  // record as JSON.
  [[nodiscard]] nlohmann::ordered_json& settingsMap() { return settingsMap_; }
  // Always validates and goes back; only enableShowException is taken from the options.
  [[nodiscard]] QCoro::Task<bool> itemPagePost(ZymItemPagePostOptions options = {}) override;

  // ---- ZymFavoritesStore ----------------------------------------------------------------
  [[nodiscard]] QStringList favoriteIds(const QString& typeName) const override;
  [[nodiscard]] QStringList recentIds(const QString& typeName) const override;
  void addFavoriteId(const QString& typeName, const QString& id) override;
  void removeFavoriteId(const QString& typeName, const QString& id) override;
  void addRecentId(const QString& typeName, const QString& id) override;
  void storeFavoriteIds(const QString& typeName, const QStringList& ids) override;
  void storeRecentIds(const QString& typeName, const QStringList& ids) override;

  // ---- Posting ----------------------------------------------------------------------------
  // Queues the record (once) and starts a posting run unless one is under way.
  void postUserSettings(const ZymDataItemPtr& record);
  [[nodiscard]] bool isPostingSettings() const { return posting_; }
  [[nodiscard]] int failedPostings() const { return failedPostings_; }
  [[nodiscard]] const ZymRecordList& settingsQueue() const { return queue_; }
  [[nodiscard]] const ZymRecordList& recordsInFlight() const { return inFlight_; }

 protected:
  void onInit() override;

 private:
  [[nodiscard]] QCoro::Task<> runPosting();
  [[nodiscard]] QStringList idsOf(const QString& recordName) const;
  void storeIds(const Item& record, const QStringList& ids);
  [[nodiscard]] std::vector<Item> settingsRecords() const;
  [[nodiscard]] Item currentItem() const;
  [[nodiscard]] Item newEmptyItem() const;

  nlohmann::ordered_json settingsMap_ = nlohmann::ordered_json::object();
  ZymRecordList queue_;
  // The values of each queued record as last changed: the saved copies a post brings back
  // are merged into the same instances and must not undo changes made while it was on the wire.
  QHash<QString, ZymDataItemPtr> latest_;
  ZymRecordList inFlight_;
  bool posting_ = false;
  int failedPostings_ = 0;
};

}  // namespace zym
