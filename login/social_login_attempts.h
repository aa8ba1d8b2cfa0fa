#pragma once

#include <QCoroTask>
#include <QString>

namespace login {

// The state of the browser sign-in this device started, per provider, so that the answer the
// provider's link brings back is taken only when it carries that state. Kept in the protected
// credential store (a link may start the application anew), single use: a checked state is
// forgotten whether it matched or not.
class SocialLoginAttempts final {
 public:
  SocialLoginAttempts() = delete;

  // Replaces the provider's earlier state.
  [[nodiscard]] static QCoro::Task<> remember(QString providerKey, QString state);
  // Throws ZymSocialLoginException (naming `methodName`) when no state was kept for the
  // provider or the answer carries another one.
  [[nodiscard]] static QCoro::Task<> check(QString providerKey, QString answerState,
                                           QString methodName);
  // The credential-store key of a provider's state.
  [[nodiscard]] static QString storageKey(const QString& providerKey);
};

}  // namespace login
