// Where the provider keeps the sign-in token: one per server group in the protected
// credential store, moved there once from the preferences where older versions left it.
#include "data_framework/provider/zym_data_provider.h"
#include "platform/credentials/credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"

namespace zym {

QString ZymDataProvider::currentServerTokenKey() const {
  return paramName() + QLatin1Char('_') +
         serverParams_->groupNameByAddress(serverParams_->currentServer());
}

void ZymDataProvider::notifyTokenChanged() {
  try {
    emit tokenChanges(token_);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] token listener failed: ") +
                        QString::fromUtf8(e.what()));
  }
}

void ZymDataProvider::takeLoginAnswer(const ZymLoginResponse& answer) {
  token_ = answer.token;
  isAnonymous_ = answer.isAnonymous;
}

QCoro::Task<std::optional<QString>> ZymDataProvider::readCredential(QString key) {
  const auto keepAlive = weak_from_this().lock();
  std::optional<QString> stored;
  try {
    auto read = credentialStore().read(key);
    stored = co_await std::move(read);
  } catch (const std::exception& e) {
    // A locked or missing keychain leaves the user signed out, never reading elsewhere.
    runtime::debugPrint(QStringLiteral("[zym_data] cannot read the sign-in token: ") +
                        QString::fromUtf8(e.what()));
    co_return std::nullopt;
  }
  if (stored) {
    co_return stored;
  }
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
    auto write = credentialStore().write(key, value);
    co_await std::move(write);
    moved = true;
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot move the old sign-in token: ") +
                        QString::fromUtf8(e.what()));
  }
  if (moved) {
    try {
      preferenceStore().remove(key);
    } catch (const std::exception& e) {
      runtime::debugPrint(QStringLiteral("[zym_data] cannot remove the old sign-in token: ") +
                          QString::fromUtf8(e.what()));
    }
  }
  co_return value;
}

QCoro::Task<> ZymDataProvider::initialize() {
  const auto keepAlive = weak_from_this().lock();
  if (isInitialized_) {
    co_return;
  }
  co_await loadServerAddress();
  co_await getCurrentServerToken();
  if (token_.isEmpty()) {
    auto read = readCredential(applicationName_);
    const std::optional<QString> old = co_await std::move(read);
    if (old) {
      token_ = *old;
    }
  }
  isAnonymous_ = token_.isEmpty();
  saveToken_ = true;
  isInitialized_ = true;
}

QCoro::Task<> ZymDataProvider::getCurrentServerToken() {
  const auto keepAlive = weak_from_this().lock();
  token_.clear();
  auto read = readCredential(currentServerTokenKey());
  const std::optional<QString> stored = co_await std::move(read);
  if (stored) {
    token_ = *stored;
    isAnonymous_ = token_.isEmpty();
  }
}

QCoro::Task<> ZymDataProvider::saveCurrentServerToken() {
  const auto keepAlive = weak_from_this().lock();
  if (token_.isEmpty()) {
    co_return;
  }
  auto write = credentialStore().write(currentServerTokenKey(), token_);
  co_await std::move(write);
}

QStringList ZymDataProvider::tokenKeys() const {
  return QStringList() << currentServerTokenKey() << applicationName_;
}

QCoro::Task<> ZymDataProvider::resetCurrentServerToken() {
  const auto keepAlive = weak_from_this().lock();
  const QStringList keys = tokenKeys();
  for (const QString& key : keys) {
    try {
      auto remove = credentialStore().remove(key);
      co_await std::move(remove);
    } catch (const std::exception& e) {
      runtime::debugPrint(QStringLiteral("[zym_data] cannot remove the sign-in token: ") +
                          QString::fromUtf8(e.what()));
    }
    try {
      preferenceStore().remove(key);
    } catch (const std::exception& e) {
      runtime::debugPrint(QStringLiteral("[zym_data] cannot remove the old sign-in token: ") +
                          QString::fromUtf8(e.what()));
    }
  }
}

}  // namespace zym
