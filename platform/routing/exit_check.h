#pragma once

#include <QCoroTask>

namespace routing {

// Implemented by a page widget that may refuse to be left by the back action (unsaved
// changes, say). Navigator::back asks it; Navigator::pop does not.
class ExitCheck {
 public:
  virtual ~ExitCheck() = default;
  [[nodiscard]] virtual QCoro::Task<bool> mayLeave() = 0;
};

}  // namespace routing
