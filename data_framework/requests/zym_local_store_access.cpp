#include "data_framework/requests/zym_local_store_access.h"

#include "data_framework/records/zym_data_exception.h"
#include "platform/runtime/context_slots.h"

#include <utility>

namespace zym {

namespace {

// The access installed in the current data context.
struct InstalledStore {
  std::shared_ptr<ZymLocalStoreAccess> store;
};

std::shared_ptr<ZymLocalStoreAccess>& installed() {
  return runtime::ContextSlots::current().get<InstalledStore>().store;
}

}  // namespace

void ZymLocalStoreAccess::install(std::shared_ptr<ZymLocalStoreAccess> store) {
  installed() = std::move(store);
}

ZymLocalStoreAccess& ZymLocalStoreAccess::current() {
  if (!installed()) throw ZymDataException(QStringLiteral("local store not installed"));
  return *installed();
}

}  // namespace zym
