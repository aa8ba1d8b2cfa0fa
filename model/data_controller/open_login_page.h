#pragma once

#include <QCoroTask>

#include <functional>
#include <nlohmann/json.hpp>

namespace zym {
class ZymDataProvider;
}

namespace model {

// What the provider's open-login-page event reaches; the central controller wires it.
struct OpenLoginPageServices {
  zym::ZymDataProvider* provider = nullptr;
  // An offline start is in progress (its phase is not idle).
  std::function<bool()> offlineStartInProgress;
  // Marks the offline start rejected, notes "tokenRejected" with the connection status and
  // forgets the stored offline-start record.
  std::function<QCoro::Task<>()> rejectOfflineStart;
  // The named server function PhoneLoginTemp: a list of sign-in answers.
  std::function<QCoro::Task<nlohmann::ordered_json>()> phoneLoginTemp;
  // The provider's remember-token switch.
  std::function<bool()> rememberToken;
  // Stores the provider's token for the current server group.
  std::function<QCoro::Task<>()> saveCurrentServerToken;
};

// Called by the provider when the server rejects the stored sign-in or a new anonymous
// sign-in is needed: signs in anonymously for a while. Errors of PhoneLoginTemp pass on.
QCoro::Task<> openLoginPage(const OpenLoginPageServices& services);

}  // namespace model
