#include "platform/credentials/memory_credential_store.h"

namespace credentials {

void MemoryCredentialStore::throwIfRefusing() const {
  if (refusing_) {
    throw CredentialError(QStringLiteral("the credential store is locked"));
  }
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value) {
  throwIfRefusing();
  entries_.insert(key, value);
  co_return;
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
  throwIfRefusing();
  const auto it = entries_.constFind(key);
  if (it == entries_.constEnd()) {
    co_return std::nullopt;
  }
  co_return it.value();
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
  throwIfRefusing();
  entries_.remove(key);
  co_return;
}

}  // namespace credentials
