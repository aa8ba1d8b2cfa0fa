#include "login/social_login_attempts.h"

#include "l10n/app_language.h"
#include "login/zym_social_login_response.h"
#include "platform/credentials/credential_store.h"
#include "platform/runtime/debug_print.h"

#include <optional>

namespace login {

QString SocialLoginAttempts::storageKey(const QString& providerKey) {
  return QStringLiteral("social_login.pending_state.") + providerKey;
}

QCoro::Task<> SocialLoginAttempts::remember(QString providerKey, QString state) {
  const auto store = credentials::CredentialStore::current();
  auto write = store->write(storageKey(providerKey), state);
  co_await std::move(write);
}

QCoro::Task<> SocialLoginAttempts::check(QString providerKey, QString answerState,
                                         QString methodName) {
  const auto store = credentials::CredentialStore::current();
  const QString key = storageKey(providerKey);
  std::optional<QString> expected;
  try {
    auto read = store->read(key);
    expected = co_await std::move(read);
    auto remove = store->remove(key);
    co_await std::move(remove);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[social-login] state not read: ") +
                        QString::fromUtf8(e.what()));
  }
  if (!expected || expected->isEmpty() || answerState != *expected) {
    runtime::debugPrint(QStringLiteral("[social-login] %1: answer refused, state %2")
                            .arg(providerKey, expected ? QStringLiteral("differs")
                                                       : QStringLiteral("not started here")));
    throw ZymSocialLoginException(l10n::AppLanguage::current().social_login_state_mismatch(),
                                  methodName, 0);
  }
}

}  // namespace login
