#include "platform/engine/app_context.h"

#include <QLabel>

extern "C" Q_DECL_EXPORT void zelvaro_app_main(engine::AppContext* context) {
  context->runApp(new QLabel(QStringLiteral("runner test application")));
}
