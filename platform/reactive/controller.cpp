#include "platform/reactive/controller.h"

#include <QTimer>

namespace reactive {

Controller::Controller() = default;

Controller::~Controller() = default;

void Controller::start() {
  if (started_ || closed_) {
    return;
  }
  started_ = true;
  onInit();
  QTimer::singleShot(0, this, [this] {
    if (closed_) {
      return;
    }
    ready_ = true;
    onReady();
  });
}

void Controller::close() {
  if (closed_) {
    return;
  }
  closed_ = true;
  if (started_) {
    onClose();
  }
  emit closed();
}

}  // namespace reactive
