// Where the provider keeps the sign-in token: one per server group in the protected
// credential store, moved there once from the preferences where older versions left it;
// and the one step by which every sign-in takes its token.
#include "data_framework/provider/zym_data_provider.h"
#include "platform/credentials/credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"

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

QCoro::Task<> ZymDataProvider::commitSignIn(ZymLoginResponse answer, TokenKeeping keeping) {
  const auto keepAlive = weak_from_this().lock();
  const bool keep =
      keeping != TokenKeeping::none && !answer.isAnonymous && !answer.token.isEmpty();
  if (keep && keeping == TokenKeeping::beforeAdopting) {
    // A refusal of the store passes on before anything has changed.
    auto write = storeToken(answer.token);
    co_await std::move(write);
  }
  token_ = answer.token;
  isAnonymous_ = answer.isAnonymous;
  if (keep && keeping == TokenKeeping::afterAdopting) {
    startStoringToken(token_);
  }
  notifyTokenChanged();
}

QCoro::Task<> ZymDataProvider::storeToken(QString token) {
  const auto keepAlive = weak_from_this().lock();
  auto write = credentialStore().write(currentServerTokenKey(), std::move(token));
  co_await std::move(write);
}

void ZymDataProvider::startStoringToken(const QString& token) {
  if (weak_from_this().expired()) {
    runtime::debugPrint(
        QStringLiteral("[zym_data] the sign-in token is not stored: the provider is not shared"));
    return;
  }
  runtime::fireAndForget(storeTokenQuietly(token));
}

QCoro::Task<> ZymDataProvider::storeTokenQuietly(QString token) {
  const auto keepAlive = weak_from_this().lock();
  try {
    auto write = storeToken(std::move(token));
    co_await std::move(write);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot store the sign-in token: ") +
                        QString::fromUtf8(e.what()));
  }
}

void ZymDataProvider::removePlainCopy(const QString& key) {
  try {
    if (preferenceStore().contains(key)) {
      preferenceStore().remove(key);
    }
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[zym_data] cannot remove the old sign-in token: ") +
                        QString::fromUtf8(e.what()));
  }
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
    // The protected copy is the one in use: a plain copy of an older version must not stay.
    removePlainCopy(key);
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
    removePlainCopy(key);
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
  auto write = storeToken(token_);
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
    removePlainCopy(key);
  }
}

}  // namespace zym
