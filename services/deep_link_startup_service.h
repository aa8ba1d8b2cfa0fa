#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace services {

class DeepLinkStartupService final {
 public:
  DeepLinkStartupService() = delete;

  // Works out the first route of the application. Start links are not captured yet, so it
  // stays the splash route "/".
  [[nodiscard]] static QCoro::Task<> configureInitialRoute();
  [[nodiscard]] static QString initialRoute();
};

}  // namespace services
