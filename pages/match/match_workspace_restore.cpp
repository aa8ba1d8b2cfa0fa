#include "pages/match/match_workspace_restore.h"

#include "model/data_controller/pending_start_link.h"

namespace pages::match::match_workspace_restore {

bool captureMatchDeepLink(const QString& route, const QString& id, bool keepCaptured) {
  const bool workspace = route == QStringLiteral("/match-work-space");
  const bool settings = route == QStringLiteral("/match_settings");
  if (route != QStringLiteral("/match") && !workspace && !settings) {
    return false;
  }
  model::PendingStartLink& link = model::PendingStartLink::current();
  if (keepCaptured && !link.deepLinkMatchId.isEmpty()) {
    return false;
  }
  link.deepLinkMatchId = id;
  link.deepLinkWorkspaceMatchId = workspace ? id : QString();
  link.deepLinkSettingsMatchId = settings ? id : QString();
  return true;
}

}  // namespace pages::match::match_workspace_restore
