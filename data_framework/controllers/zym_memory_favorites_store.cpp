#include "data_framework/controllers/zym_memory_favorites_store.h"

namespace zym {

QStringList ZymMemoryFavoritesStore::favoriteIds(const QString& typeName) const {
  return favorites_.value(typeName);
}

QStringList ZymMemoryFavoritesStore::recentIds(const QString& typeName) const {
  return recents_.value(typeName);
}

void ZymMemoryFavoritesStore::addFavoriteId(const QString& typeName, const QString& id) {
  addFavoriteTo(favorites_[typeName], id);
}

void ZymMemoryFavoritesStore::removeFavoriteId(const QString& typeName, const QString& id) {
  favorites_[typeName].removeOne(id);
}

void ZymMemoryFavoritesStore::addRecentId(const QString& typeName, const QString& id) {
  addRecentTo(recents_[typeName], id);
}

void ZymMemoryFavoritesStore::storeFavoriteIds(const QString& typeName, const QStringList& ids) {
  favorites_[typeName] = ids;
}

void ZymMemoryFavoritesStore::storeRecentIds(const QString& typeName, const QStringList& ids) {
  recents_[typeName] = ids;
}

}  // namespace zym
