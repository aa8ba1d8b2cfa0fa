#pragma once

#include <QCoro/QCoroTask>

namespace analytics {

class Analytics final {
 public:
  Analytics() = delete;

  // No analytics provider exists on this platform: nothing is set up and nothing is sent.
  [[nodiscard]] static QCoro::Task<> init();
};

}  // namespace analytics
