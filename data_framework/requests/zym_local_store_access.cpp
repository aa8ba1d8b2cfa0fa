#include "data_framework/requests/zym_local_store_access.h"

#include "data_framework/records/zym_data_exception.h"

#include <utility>

namespace zym {

namespace {

std::shared_ptr<ZymLocalStoreAccess>& installed() {
  static std::shared_ptr<ZymLocalStoreAccess> store;
  return store;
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
