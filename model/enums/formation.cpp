#include "model/enums/formation.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

using P = OnFieldMenuItemPosition;

constexpr std::array<P, 10> kS442{P::thirdRow1,  P::thirdRow2,  P::thirdRow3,  P::thirdRow4,
                                  P::secondRow1, P::secondRow2, P::secondRow3, P::secondRow4,
                                  P::firstRow2,  P::firstRow3};
constexpr std::array<P, 10> kS433{
    P::thirdRow1,       P::thirdRow2,   P::thirdRow3,  P::thirdRow4,      P::secondRow12,
    P::secondRowCenter, P::secondRow34, P::firstRow12, P::firstRowCenter, P::firstRow34};
constexpr std::array<P, 10> kS4321{
    P::thirdRow1,       P::thirdRow2,   P::thirdRow3,   P::thirdRow4,   P::secondRow12,
    P::secondRowCenter, P::secondRow34, P::firstRow122, P::firstRow334, P::zeroRowCenter};

// The slots a formation places, in slot order.
std::array<std::shared_ptr<const EMenuPosition>, 10> menuSlots() {
  using M = EMenuPosition;
  return {M::position1(), M::position2(), M::position3(), M::position4(), M::position5(),
          M::position6(), M::position7(), M::position8(), M::position9(), M::position10()};
}

}  // namespace

const std::array<OnFieldMenuItemPosition, 10>& positions(Formation formation) {
  switch (formation) {
    case Formation::s442:
      return kS442;
    case Formation::s4321:
      return kS4321;
    case Formation::s433:
      break;
  }
  return kS433;
}

OnFieldMenuItemPosition getPosition(Formation formation, const EMenuPosition& slot) {
  const auto& placed = positions(formation);
  const auto all = menuSlots();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->equal(slot)) return placed[i];
  }
  return OnFieldMenuItemPosition::emptyPosition;
}

std::shared_ptr<const EMenuPosition> returnPosition(Formation formation,
                                                    OnFieldMenuItemPosition position) {
  const auto& placed = positions(formation);
  const auto all = menuSlots();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (placed[i] == position) return all[i];
  }
  return EMenuPosition::notSelected();
}

std::pair<double, double> maxValues(Formation formation) {
  std::pair<double, double> result{0.0, 0.0};
  for (const OnFieldMenuItemPosition position : positions(formation)) {
    result.first = std::max(result.first, std::abs(depth(position)));
    result.second = std::max(result.second, std::abs(horizontal(position)));
  }
  return result;
}

std::pair<double, double> minValues(Formation formation) {
  const auto& placed = positions(formation);
  std::pair<double, double> result{std::abs(depth(placed.front())),
                                   std::abs(horizontal(placed.front()))};
  for (const OnFieldMenuItemPosition position : placed) {
    result.first = std::min(result.first, std::abs(depth(position)));
    result.second = std::min(result.second, std::abs(horizontal(position)));
  }
  return result;
}

}  // namespace model
