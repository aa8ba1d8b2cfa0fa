#pragma once

#include "data_framework/controllers/zym_favorites_store.h"

#include <QHash>

namespace zym {

// Favourites and recents kept in memory for the run, with the limits of the settings store.
class ZymMemoryFavoritesStore final : public ZymFavoritesStore {
 public:
  [[nodiscard]] QStringList favoriteIds(const QString& typeName) const override;
  [[nodiscard]] QStringList recentIds(const QString& typeName) const override;
  void addFavoriteId(const QString& typeName, const QString& id) override;
  void removeFavoriteId(const QString& typeName, const QString& id) override;
  void addRecentId(const QString& typeName, const QString& id) override;
  void storeFavoriteIds(const QString& typeName, const QStringList& ids) override;
  void storeRecentIds(const QString& typeName, const QStringList& ids) override;

 private:
  QHash<QString, QStringList> favorites_;
  QHash<QString, QStringList> recents_;
};

}  // namespace zym
