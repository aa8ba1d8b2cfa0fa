#pragma once

#include "platform/credentials/credential_store.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace logintest {

// A private preference store and an in-memory credential store for one test.
class ScopedDeviceStores {
 public:
  ScopedDeviceStores() : credentials_(std::make_shared<credentials::MemoryCredentialStore>()) {
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite"))));
    credentials::CredentialStore::install(credentials_);
  }
  ~ScopedDeviceStores() {
    credentials::CredentialStore::install(nullptr);
    preferences::PreferenceStore::setInstance(nullptr);
  }
  ScopedDeviceStores(const ScopedDeviceStores&) = delete;
  ScopedDeviceStores& operator=(const ScopedDeviceStores&) = delete;

  [[nodiscard]] const std::shared_ptr<credentials::MemoryCredentialStore>& credentials() const {
    return credentials_;
  }
  [[nodiscard]] std::shared_ptr<preferences::PreferenceStore> preferences() const {
    return preferences::PreferenceStore::instance();
  }
  [[nodiscard]] QString path(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
  std::shared_ptr<credentials::MemoryCredentialStore> credentials_;
};

// Environment variables set for one test, removed afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::vector<std::pair<const char*, QByteArray>> values)
      : values_(std::move(values)) {
    for (const auto& [name, value] : values_) qputenv(name, value);
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : values_) qunsetenv(name);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<const char*, QByteArray>> values_;
};

// The browser providers configured against the local back-end's provider pages.
inline ScopedEnvironment browserProviders() {
  return ScopedEnvironment({{"ZELVARO_VK_CLIENT_ID", "vk-client"},
                            {"ZELVARO_VK_AUTH_URL", "https://vk.provider.test"},
                            {"ZELVARO_GOOGLE_CLIENT_ID", "google-client"},
                            {"ZELVARO_GOOGLE_AUTH_URL", "https://google.provider.test"}});
}

}  // namespace logintest
