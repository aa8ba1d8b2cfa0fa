#pragma once

#include <QCoroTask>

namespace zym {

class ZymDataProvider;

// Asks the server whether this application version is still fit for use. One attempt, bounded
// as a whole; it never fails. The provider keeps it alive while it runs. UI thread only.
class ZymVersionCheck final {
 public:
  // The provider must outlive the check.
  explicit ZymVersionCheck(ZymDataProvider& provider);
  ZymVersionCheck(const ZymVersionCheck&) = delete;
  ZymVersionCheck& operator=(const ZymVersionCheck&) = delete;

  // 2 update required, 1 newer version exists, 0 up to date or unknown (any failure, the
  // bound passing included).
  [[nodiscard]] QCoro::Task<int> check();

 private:
  ZymDataProvider* provider_;
};

}  // namespace zym
