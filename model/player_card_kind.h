#pragma once

namespace model {

class PlayerItem;

// A card of a team: it names a team or a main profile.
[[nodiscard]] bool isTeamCard(const PlayerItem& player);

}  // namespace model
