#include "platform/engine/engine_view.h"

#include <QImage>
#include <QVBoxLayout>

namespace engine {

EngineView::EngineView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setFocusPolicy(Qt::StrongFocus);
}

void EngineView::setRoot(QWidget* root) {
  if (root_ == root) {
    return;
  }
  delete root_;
  root_ = root;
  if (root_) {
    layout()->addWidget(root_);
    setFocusProxy(root_);
  }
}

void EngineView::renderFrame() {
  layout()->activate();
  if (isVisible()) {
    repaint();
    return;
  }
  QImage offscreen(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  offscreen.fill(Qt::transparent);
  render(&offscreen);
}

}  // namespace engine
