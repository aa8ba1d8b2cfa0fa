#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace credentials {
class CredentialStore;
}
namespace preferences {
class PreferenceStore;
}

namespace zym {

class ZymServerAddress;

// Where sign-in tokens are kept: one per server group in the protected credential store, so
// that switching entry points of one group keeps the user signed in. A token an older
// version left in the plain preferences is moved into the credential store when first read.
// The owner keeps it alive while a call runs. UI thread only.
class ZymTokenStore final {
 public:
  // `address` must outlive the store. Null stores: the process-wide ones, on first use.
  ZymTokenStore(const ZymServerAddress& address,
                std::shared_ptr<preferences::PreferenceStore> preferences,
                std::shared_ptr<credentials::CredentialStore> credentials);
  ~ZymTokenStore();
  ZymTokenStore(const ZymTokenStore&) = delete;
  ZymTokenStore& operator=(const ZymTokenStore&) = delete;

  // The key of the current server group's token.
  [[nodiscard]] QString currentKey() const;
  // The key an older version kept its one token under.
  [[nodiscard]] const QString& legacyKey() const;

  // The token under the key; none when there is none or the store cannot be read (a locked
  // keychain leaves the user signed out, never reading elsewhere).
  [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key);
  // Writes the token under the current group's key; a refusal of the store passes on.
  [[nodiscard]] QCoro::Task<> write(QString token);
  // Removes the group's token and the one of older versions; failures are logged.
  [[nodiscard]] QCoro::Task<> removeAll();

 private:
  // Removes what an older version left under the key in the preferences; failures are logged.
  void removePlainCopy(const QString& key);
  [[nodiscard]] QCoro::Task<std::optional<QString>> moveLegacyCopy(QString key);
  [[nodiscard]] preferences::PreferenceStore& preferenceStore();
  [[nodiscard]] credentials::CredentialStore& credentialStore();

  const ZymServerAddress* address_;
  std::shared_ptr<preferences::PreferenceStore> preferences_;
  std::shared_ptr<credentials::CredentialStore> credentials_;
};

}  // namespace zym
