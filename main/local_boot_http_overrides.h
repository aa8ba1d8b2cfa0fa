#pragma once

#include "platform/http/http_overrides.h"

#include <functional>

namespace zelvaro_main {

// The client factory of the boot smoke test: the smoke test runs without any network, so
// every attempt to make a client is reported and refused.
class LocalBootHttpOverrides final : public http::HttpOverrides {
 public:
  explicit LocalBootHttpOverrides(std::function<void()> onAttempt)
      : onAttempt_(std::move(onAttempt)) {}

  // Both report the attempt, then throw runtime::StateError.
  [[nodiscard]] QNetworkAccessManager* createHttpClient(QObject* parent) override;
  [[nodiscard]] QWebSocket* createWebSocket(QObject* parent) override;

 private:
  [[noreturn]] void refuse();

  std::function<void()> onAttempt_;
};

}  // namespace zelvaro_main
