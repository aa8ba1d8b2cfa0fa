#include "services/link_language.h"

namespace services {

QCoro::Task<> LinkLanguage::init() { co_return; }

QString LinkLanguage::language() { return {}; }

QString LinkLanguage::country() { return {}; }

}  // namespace services
