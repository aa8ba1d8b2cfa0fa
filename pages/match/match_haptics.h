#pragma once

#include <QCoro/QCoroTask>

namespace pages::match {

// Vibration feedback of the match clock's buttons.
class MatchHaptics final {
 public:
  MatchHaptics() = delete;

  // Prepares the feedback before the first match opens; a desktop has nothing to prepare.
  [[nodiscard]] static QCoro::Task<> warmUp();
};

}  // namespace pages::match
