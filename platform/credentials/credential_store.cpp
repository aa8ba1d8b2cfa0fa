#include "platform/credentials/credential_store.h"

#include <utility>

#include "platform/credentials/keychain_credential_store.h"

namespace credentials {
namespace {

std::shared_ptr<CredentialStore>& installedStore() {
  static std::shared_ptr<CredentialStore> store;
  return store;
}

}  // namespace

std::shared_ptr<CredentialStore> CredentialStore::current() {
  auto& store = installedStore();
  if (!store) {
    store = std::make_shared<KeychainCredentialStore>(QStringLiteral("marnetto"));
  }
  return store;
}

void CredentialStore::install(std::shared_ptr<CredentialStore> store) {
  installedStore() = std::move(store);
}

}  // namespace credentials
