#pragma once

namespace zym {

// Points the data framework's replaceable handlers at the shared controls, in the current
// data context: server failures and error texts at the error display, the save-or-cancel
// question of item pages at ZymDialogSaveOrCancel, and the progress of server calls at
// ZymProgressDialog. Runs once per data context: later calls (every new ControlOptions)
// leave the handlers as they are, so a handler that start-up installed stays. The failure
// handler, the question and the progress are filled only when unset; the two text handlers,
// whose framework defaults only log, are taken over.
void installZymControlsHooks();

}  // namespace zym
