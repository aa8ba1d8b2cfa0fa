#pragma once

#include "data_framework/records/zym_data_context.h"

namespace testsupport {

// A fresh data context, current for the life of this object: a test starts from an empty
// registry and cache, default options and hooks, no installed store or persistence, and
// leaves nothing behind. Declare it as the fixture's first member so it goes last; the
// context current before comes back when it goes.
class ScopedDataContext final {
 public:
  ScopedDataContext() = default;
  ScopedDataContext(const ScopedDataContext&) = delete;
  ScopedDataContext& operator=(const ScopedDataContext&) = delete;

  [[nodiscard]] zym::ZymDataContext& context() { return context_; }

 private:
  zym::ZymDataContext context_;
  zym::ZymDataContext::Scope scope_{context_};
};

}  // namespace testsupport
