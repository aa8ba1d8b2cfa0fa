#pragma once

#include "model/data_controller/pending_start_link.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

namespace login {

// Installs what the rest of the application calls of sign-in: the session guard as the data
// framework's expired-session handler (with the start-up restore of a pending re-login), and
// the central controller's social verification and user-ready steps. The application root
// calls it once (not in the local boot smoke test).
void installSignIn();

// The central controller's verification of a social sign-in answer that came back as a link
// (vkAuthUser, googleAuthUser), with a fresh kind on a provider over the controller's
// connection. True when signed in; false without a controller or for another mode; a refusal
// is shown as an error snack bar and passed on.
[[nodiscard]] QCoro::Task<bool> verifySocialLinkAnswer(model::EDeepLinkMode mode,
                                                       QMap<QString, QString> response);

}  // namespace login
