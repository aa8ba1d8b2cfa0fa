#pragma once

#include "backend/local_backend.h"

#include <deque>
#include <vector>

namespace backend {

// The requests the server received, newest last, within RequestLogLimits: a long-running
// server (or a test that posts large bodies) keeps a bounded amount, not every body.
class RequestLog final {
 public:
  explicit RequestLog(RequestLogLimits limits) : limits_(limits) {}

  // Keeps a copy with the body cut to the limit, then forgets the oldest entries beyond
  // the bounds (the newest stays even when it alone is over the byte bound).
  void add(const ReceivedRequest& request);
  [[nodiscard]] std::vector<ReceivedRequest> all() const;
  [[nodiscard]] std::vector<ReceivedRequest> to(const QString& path) const;
  [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }
  void clear();

 private:
  [[nodiscard]] static qint64 sizeOf(const ReceivedRequest& request);

  RequestLogLimits limits_;
  std::deque<ReceivedRequest> entries_;
  qint64 bytes_ = 0;
};

}  // namespace backend
