#pragma once

#include "model/enums/client_enums.h"

#include <QStringList>

namespace model {

// The card of a player's match list for the statistic keys asked for: the first key that
// belongs to a group decides (plus-minus and the team's goals with the player on the field:
// percentStat; goals from play and assists: circleStat; goals plus assists: squareStat);
// main when no key does.
[[nodiscard]] EPlayerMatchListCardType playerMatchListCardType(const QStringList& statisticKeys);

// The card of the player rating: big when a key is plus-minus or the team's goals with the
// player on the field, else main.
[[nodiscard]] EPlayerRatingCardType playerRatingCardType(const QStringList& statisticKeys);

}  // namespace model
