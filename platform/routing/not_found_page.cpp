#include "platform/routing/not_found_page.h"

namespace routing {

NotFoundPage::NotFoundPage(const QString& location, QWidget* parent) : QLabel(parent) {
  setText(QStringLiteral("No page for %1").arg(location));
  setAlignment(Qt::AlignCenter);
}

}  // namespace routing
