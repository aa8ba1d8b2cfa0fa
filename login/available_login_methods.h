#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace login {

// The sign-in methods the server has blocked. Nothing is cached yet, and refreshing needs the
// sign-in subsystem: until then no method is blocked.
class AvailableLoginMethods final {
 public:
  AvailableLoginMethods() = delete;

  [[nodiscard]] static QCoro::Task<> loadCached();
  [[nodiscard]] static QCoro::Task<> refresh();
  [[nodiscard]] static QStringList blocked();
};

}  // namespace login
