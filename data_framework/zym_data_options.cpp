#include "data_framework/zym_data_options.h"

namespace zym {

ZymDataOptions& ZymDataOptions::instance() {
  static ZymDataOptions options;
  return options;
}

}  // namespace zym
