#pragma once

#include "platform/routing/dialog_service.h"

namespace routing {
class SnackBarService;
}

namespace zym {

// Installs the screens' side of the controllers' hooks: errors shown as snack bars titled
// "ERROR" (a server failure "ERROR <code>" with its message), and the save-or-cancel
// question of item pages as a dialog. The snack bar service must outlive the controllers;
// once it is gone errors go to the debug log again.
void installControllerServices(routing::SnackBarService& snackBars,
                               routing::DialogService dialogs = routing::DialogService());

}  // namespace zym
