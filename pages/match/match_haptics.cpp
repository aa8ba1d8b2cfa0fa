#include "pages/match/match_haptics.h"

namespace pages::match {

QCoro::Task<> MatchHaptics::warmUp() { co_return; }

}  // namespace pages::match
