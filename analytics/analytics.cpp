#include "analytics/analytics.h"

namespace analytics {

QCoro::Task<> Analytics::init() { co_return; }

}  // namespace analytics
