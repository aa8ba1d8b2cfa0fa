#pragma once

#include "model/data_controller/pending_start_link.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <functional>

namespace model {

// What the sign-in feature, which sits above the central controller, installs at start-up
// for the controller to call. A hook not installed is skipped.
struct SignInHooks final {
  // `verifySocialCallback`: the verification step of a social sign-in whose answer came back
  // as a link (vkAuthUser, googleAuthUser). True when the user is signed in, false when
  // nothing was verified; throws when the server or the state check refused the answer
  // (after showing why). Without it such a link falls back to a normal start.
  std::function<QCoro::Task<bool>(EDeepLinkMode mode, QMap<QString, QString> response)>
      verifySocialCallback;
  // A signed-in (not anonymous) user has loaded: the session guard's re-login step.
  std::function<QCoro::Task<>(QString userId)> onUserReady;

  [[nodiscard]] static SignInHooks& installed();
};

}  // namespace model
