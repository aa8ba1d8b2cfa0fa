#include "data_framework/records/zym_data_options.h"

#include "data_framework/records/zym_data_context.h"

namespace zym {

ZymDataOptions& ZymDataOptions::instance() { return ZymDataContext::current().options(); }

}  // namespace zym
