#include "data_framework/provider/zym_token_store.h"

#include <nlohmann/json.hpp>

#include "data_framework/provider/zym_server_address.h"
#include "platform/credentials/credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"

namespace zym {

ZymTokenStore::ZymTokenStore(const ZymServerAddress& address,
                             std::shared_ptr<preferences::PreferenceStore> preferences,
                             std::shared_ptr<credentials::CredentialStore> credentials)
    : address_(&address),
      preferences_(std::move(preferences)),
      credentials_(std::move(credentials)) {}

ZymTokenStore::~ZymTokenStore() = default;

QString ZymTokenStore::currentKey() const {
  return address_->paramName() + QLatin1Char('_') + address_->currentGroupName();
}

const QString& ZymTokenStore::legacyKey() const { return address_->applicationName(); }

QCoro::Task<std::optional<QString>> ZymTokenStore::read(QString key) {
  std::optional<QString> stored;
  try {
    auto reading = credentialStore().read(key);
    stored = co_await std::move(reading);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot read the sign-in token: ") +
                        QString::fromUtf8(e.what()));
    co_return std::nullopt;
  }
  if (stored) {
    // The protected copy is the one in use: a plain copy of an older version must not stay.
    removePlainCopy(key);
    co_return stored;
  }
  auto moving = moveLegacyCopy(std::move(key));
  std::optional<QString> moved = co_await std::move(moving);
  co_return moved;
}

QCoro::Task<std::optional<QString>> ZymTokenStore::moveLegacyCopy(QString key) {
  std::optional<nlohmann::ordered_json> legacy;
  try {
    legacy = preferenceStore().value(key);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot read old preferences: ") +
                        QString::fromUtf8(e.what()));
  }
  if (!legacy) {
    co_return std::nullopt;
  }
  const QString value =
      legacy->is_string() ? QString::fromStdString(legacy->get<std::string>()) : QString();
  bool moved = false;
  try {
    auto writing = credentialStore().write(key, value);
    co_await std::move(writing);
    moved = true;
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot move the old sign-in token: ") +
                        QString::fromUtf8(e.what()));
  }
  if (moved) {
    removePlainCopy(key);
  }
  co_return value;
}

QCoro::Task<> ZymTokenStore::write(QString token) {
  auto writing = credentialStore().write(currentKey(), std::move(token));
  co_await std::move(writing);
}

QCoro::Task<> ZymTokenStore::removeAll() {
  const QStringList keys = QStringList() << currentKey() << legacyKey();
  for (const QString& key : keys) {
    try {
      auto removing = credentialStore().remove(key);
      co_await std::move(removing);
    } catch (const std::exception& e) {
      runtime::debugPrint(QStringLiteral("[zym_data] cannot remove the sign-in token: ") +
                          QString::fromUtf8(e.what()));
    }
    removePlainCopy(key);
  }
}

void ZymTokenStore::removePlainCopy(const QString& key) {
  try {
    if (preferenceStore().contains(key)) {
      preferenceStore().remove(key);
    }
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot remove the old sign-in token: ") +
                        QString::fromUtf8(e.what()));
  }
}

preferences::PreferenceStore& ZymTokenStore::preferenceStore() {
  if (!preferences_) {
    preferences_ = preferences::PreferenceStore::instance();
  }
  return *preferences_;
}

credentials::CredentialStore& ZymTokenStore::credentialStore() {
  if (!credentials_) {
    credentials_ = credentials::CredentialStore::current();
  }
  return *credentials_;
}

}  // namespace zym
