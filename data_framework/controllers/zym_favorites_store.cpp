#include "data_framework/controllers/zym_favorites_store.h"

#include "platform/runtime/context_slots.h"

namespace zym {
namespace {

// The store set in the current data context.
struct ApplicationStore {
  std::shared_ptr<ZymFavoritesStore> store;
};

std::shared_ptr<ZymFavoritesStore>& applicationStoreSlot() {
  return runtime::ContextSlots::current().get<ApplicationStore>().store;
}

}  // namespace

void ZymFavoritesStore::setApplicationStore(std::shared_ptr<ZymFavoritesStore> store) {
  applicationStoreSlot() = std::move(store);
}

std::shared_ptr<ZymFavoritesStore> ZymFavoritesStore::applicationStore() {
  return applicationStoreSlot();
}

bool ZymFavoritesStore::addFavoriteTo(QStringList& ids, const QString& id) {
  // Whole entries are compared: one id may be a part of another.
  if (ids.contains(id)) return false;
  if (ids.size() >= kMaxFavorites) throw ZymFavoritesLimitError(kMaxFavorites);
  ids.append(id);
  return true;
}

bool ZymFavoritesStore::addRecentTo(QStringList& ids, const QString& id) {
  if (!ids.isEmpty() && ids.front() == id) return false;
  ids.removeOne(id);
  ids.prepend(id);
  while (ids.size() > kMaxRecents) ids.removeLast();
  return true;
}

ZymFavoritesLimitError::ZymFavoritesLimitError(int limit)
    : message_(
          QStringLiteral("Превышено максимальное число элементов в избранном (%1)").arg(limit)),
      text_(message_.toStdString()) {}

}  // namespace zym
