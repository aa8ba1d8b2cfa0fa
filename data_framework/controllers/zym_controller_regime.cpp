#include "data_framework/controllers/zym_controller_regime.h"

namespace zym {

QString toString(ZymControllerRegime regime) {
  return regime == ZymControllerRegime::view ? QStringLiteral("ZymControllerRegime.view")
                                             : QStringLiteral("ZymControllerRegime.selection");
}

}  // namespace zym
