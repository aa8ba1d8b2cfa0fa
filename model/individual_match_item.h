#pragma once

#include "model/generated/individual_match_item_generated.h"

namespace reactive {
template <typename T>
class Observable;
}

namespace model {

class IndividualMatchItem : public IndividualMatchItemGenerated {
 public:
  // ---- Club teams, followed players, standings and screens ----
  // The match's time notifier from the individual play-off page; null while it is not open.
  [[nodiscard]] reactive::Observable<int>* valueNotifier() const;
};

}  // namespace model
