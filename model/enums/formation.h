#pragma once

#include "model/enums/client_enums.h"
#include "model/enums/e_menu_position.h"

#include <array>
#include <memory>
#include <utility>

namespace model {

// The on-field positions of a formation; entry i is the slot position(i + 1).
[[nodiscard]] const std::array<OnFieldMenuItemPosition, 10>& positions(Formation formation);

// The position of a slot: position1 to position10 have one, every other slot (notSelected,
// position11, goalkeeper) gives emptyPosition.
[[nodiscard]] OnFieldMenuItemPosition getPosition(Formation formation, const EMenuPosition& slot);

// The slot that holds exactly this position (the shared value); notSelected when none does.
[[nodiscard]] std::shared_ptr<const EMenuPosition> returnPosition(Formation formation,
                                                                  OnFieldMenuItemPosition position);

// The largest absolute depth and horizontal offset of the formation's positions (from 0.0);
// the folder places its main button by the depth.
[[nodiscard]] std::pair<double, double> maxValues(Formation formation);
// The smallest absolute depth and horizontal offset of the formation's positions.
[[nodiscard]] std::pair<double, double> minValues(Formation formation);

}  // namespace model
