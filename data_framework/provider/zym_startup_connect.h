#pragma once

#include <QCoroTask>
#include <memory>

namespace zym {

class ZymAuthController;
class ZymDataProvider;
class ZymHttpCalls;

// The start-up sequence of the provider: version check (not awaited), token check or
// anonymous sign-in, language, then the sign-in page when anonymous, then the controller's
// data load. Steps go through the provider's public operations, so that a provider that
// wraps them wraps these too. The provider keeps it alive while it runs. UI thread only.
class ZymStartupConnect final {
 public:
  // Both must outlive the connect.
  ZymStartupConnect(ZymDataProvider& provider, ZymHttpCalls& calls);
  ZymStartupConnect(const ZymStartupConnect&) = delete;
  ZymStartupConnect& operator=(const ZymStartupConnect&) = delete;

  [[nodiscard]] QCoro::Task<> connect(std::shared_ptr<ZymAuthController> controller);

 private:
  // The token check, or the anonymous sign-in when there is no token or the check says 401.
  [[nodiscard]] QCoro::Task<> establishToken(std::shared_ptr<ZymAuthController> controller);

  ZymDataProvider* provider_;
  ZymHttpCalls* calls_;
};

}  // namespace zym
