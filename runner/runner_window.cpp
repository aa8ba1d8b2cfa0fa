#include "runner/runner_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace runner {

// The title bar follows the desktop's light or dark theme through the window manager.
RunnerWindow::RunnerWindow() : layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  // Whether a close ends the event loop is the exit-on-close flag's to decide; Qt's own rule
  // would end it at the close of the last window whatever the flag says.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

RunnerWindow::~RunnerWindow() = default;

bool RunnerWindow::open(const QString& title, const QPoint& origin, const QSize& size) {
  if (testAttribute(Qt::WA_WState_Created)) {
    hide();
    destroy();
  }
  setWindowTitle(title);
  // Logical pixels: Qt applies the screen's scale itself.
  move(origin);
  resize(size);
  return onOpened();
}

void RunnerWindow::attachContent(QWidget* content) {
  if (content_ && content_ != content) {
    layout_->removeWidget(content_);
  }
  content_ = content;
  if (!content) {
    return;
  }
  content->setParent(this);
  layout_->addWidget(content);
  content->show();
  content->setFocus();
}

bool RunnerWindow::onOpened() { return true; }

void RunnerWindow::onClosing() {}

void RunnerWindow::closeEvent(QCloseEvent* event) {
  onClosing();
  event->accept();
  if (exitOnClose_) {
    QCoreApplication::quit();
  }
}

void RunnerWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && content_) {
    content_->setFocus();
  }
  QWidget::changeEvent(event);
}

}  // namespace runner
