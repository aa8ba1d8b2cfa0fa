#pragma once

#include <QHash>

#include "platform/credentials/credential_store.h"

namespace credentials {

// Credentials held in memory for the life of the object: the store of tests. It can be told
// to refuse calls, as a locked keychain does.
class MemoryCredentialStore final : public CredentialStore {
 public:
  [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
  [[nodiscard]] QCoro::Task<> remove(QString key) override;

  // While set, every call fails with CredentialError.
  void setRefusing(bool refusing) { refusing_ = refusing; }
  [[nodiscard]] const QHash<QString, QString>& entries() const { return entries_; }

 private:
  void throwIfRefusing() const;

  QHash<QString, QString> entries_;
  bool refusing_ = false;
};

}  // namespace credentials
