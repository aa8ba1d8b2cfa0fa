#pragma once

#include <QUrl>

namespace navigation {

// Opens a link that reached the running application (a later start handed it over): the
// link becomes a route as a start link would, and is pushed on the active navigator, whose
// route guard captures it while the start-up loads or lets it through. False when there is
// no navigator to push on.
bool openLinkInRunningApp(const QUrl& link);

}  // namespace navigation
