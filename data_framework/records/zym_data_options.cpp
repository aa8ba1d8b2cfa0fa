#include "data_framework/records/zym_data_options.h"

namespace zym {

ZymDataOptions& ZymDataOptions::instance() {
  static ZymDataOptions options;
  return options;
}

}  // namespace zym
