#pragma once

#include <QString>

#include <optional>

namespace rpc {

// Who vouches for a messenger user; sent by name.
enum class IdentityProvider { zym, customer, guest };

[[nodiscard]] inline QString identityProviderName(IdentityProvider provider) {
  switch (provider) {
    case IdentityProvider::zym:
      return QStringLiteral("zym");
    case IdentityProvider::customer:
      return QStringLiteral("customer");
    case IdentityProvider::guest:
      break;
  }
  return QStringLiteral("guest");
}

// What the messenger server needs to open a session for a user.
struct MessengerAuthContext final {
  QString tenantExternalKey;
  QString productExternalKey;
  IdentityProvider identityProvider = IdentityProvider::guest;
  QString externalUserId;
  // A credential: never logged or shown.
  QString accessToken;
  std::optional<QString> deviceId;

  // For logs: the access token is hidden.
  [[nodiscard]] QString toString() const {
    return QStringLiteral(
               "MessengerAuthContext(tenant: %1, product: %2, provider: %3, user: %4, "
               "accessToken: ***)")
        .arg(tenantExternalKey, productExternalKey, identityProviderName(identityProvider),
             externalUserId);
  }
};

}  // namespace rpc
