#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace credentials {

// The protected store refused or could not serve a call (locked, no secret service).
class CredentialError final : public std::runtime_error {
 public:
  explicit CredentialError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The protected store of the user's credentials: a text under a key, kept encrypted for the
// signed-in user of the device. There is no plain-text fallback: when no protected store is
// reachable, calls fail with CredentialError.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
  // None when nothing is stored under the key.
  [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  // Removing a missing key is no error.
  [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;

  // The process-wide store: the installed one, else the system keychain of the application.
  [[nodiscard]] static std::shared_ptr<CredentialStore> current();
  // None restores the system keychain.
  static void install(std::shared_ptr<CredentialStore> store);
};

}  // namespace credentials
