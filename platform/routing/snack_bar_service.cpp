#include "platform/routing/snack_bar_service.h"

#include <QtDebug>

namespace routing {

SnackBarService::SnackBarService(OverlayHost host, Scheduler scheduler, QObject* parent)
    : QObject(parent), host_(std::move(host)), scheduler_(std::move(scheduler)) {}

SnackBarService::~SnackBarService() {
  ++generation_;
  delete bar_.data();
}

void SnackBarService::show(SnackBarMessage message) {
  queue_.push_back(std::move(message));
  if (!bar_) {
    showNext();
  }
}

void SnackBarService::dismiss() {
  if (!bar_) {
    return;
  }
  ++generation_;
  SnackBar* bar = bar_;
  bar_ = nullptr;
  bar->hide();
  bar->deleteLater();
  showNext();
}

void SnackBarService::clear() {
  queue_.clear();
  dismiss();
}

void SnackBarService::showNext() {
  while (!queue_.empty() && !bar_) {
    SnackBarMessage message = std::move(queue_.front());
    queue_.pop_front();
    QWidget* host = host_ ? host_() : nullptr;
    if (!host) {
      qWarning().noquote() << "snack bar dropped, nothing to show it on:" << message.title
                           << message.text;
      continue;
    }
    const quint64 generation = ++generation_;
    bar_ = new SnackBar(message, host);
    connect(bar_, &SnackBar::dismissRequested, this, [this, generation, onTap = message.onTap] {
      if (generation == generation_) {
        dismiss();
        if (onTap) onTap();
      }
    });
    // The host may take the bar with it; the next message then finds a host of its own.
    // (A widget's QPointers are cleared only after its `destroyed`, hence the reset.)
    connect(bar_, &QObject::destroyed, this, [this, generation] {
      if (generation == generation_) {
        ++generation_;
        bar_ = nullptr;
        showNext();
      }
    });
    bar_->place();
    bar_->show();
    scheduler_(message.duration, this, [this, generation] {
      if (generation == generation_) {
        dismiss();
      }
    });
  }
}

}  // namespace routing
