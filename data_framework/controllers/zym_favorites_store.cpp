#include "data_framework/controllers/zym_favorites_store.h"

namespace zym {
namespace {

std::shared_ptr<ZymFavoritesStore>& applicationStoreSlot() {
  static std::shared_ptr<ZymFavoritesStore> store;
  return store;
}

}  // namespace

void ZymFavoritesStore::setApplicationStore(std::shared_ptr<ZymFavoritesStore> store) {
  applicationStoreSlot() = std::move(store);
}

std::shared_ptr<ZymFavoritesStore> ZymFavoritesStore::applicationStore() {
  return applicationStoreSlot();
}

ZymFavoritesLimitError::ZymFavoritesLimitError(int limit)
    : message_(QStringLiteral("Превышено максимальное число элементов в избранном (%1)").arg(limit)),
      text_(message_.toStdString()) {}

}  // namespace zym
