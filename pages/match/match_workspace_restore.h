#pragma once

#include <QString>

namespace pages::match::match_workspace_restore {

// Captures a match link into the pending start link: for "/match", "/match-work-space" and
// "/match_settings" (unless `keepCaptured` and a match is already captured) the match id, and
// the workspace or settings match id for the last two (empty otherwise). True when captured.
bool captureMatchDeepLink(const QString& route, const QString& id, bool keepCaptured = false);

}  // namespace pages::match::match_workspace_restore
