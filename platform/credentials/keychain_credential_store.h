#pragma once

#include "platform/credentials/credential_store.h"

namespace credentials {

// The system keychain (Secret Service, KWallet) through QtKeychain, under one service name.
// Insecure fallbacks of QtKeychain stay off.
class KeychainCredentialStore final : public CredentialStore {
 public:
  explicit KeychainCredentialStore(QString service);

  [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
  [[nodiscard]] QCoro::Task<> remove(QString key) override;

 private:
  QString service_;
};

}  // namespace credentials
