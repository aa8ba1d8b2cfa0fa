#include "controls/zym_loading_scroll_controller.h"

#include "platform/runtime/fire_and_forget.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace zym {

QString toString(ZymLoadingScrollStatus status) {
  const char* name = "init";
  switch (status) {
    case ZymLoadingScrollStatus::init:
      name = "init";
      break;
    case ZymLoadingScrollStatus::loading:
      name = "loading";
      break;
    case ZymLoadingScrollStatus::success:
      name = "success";
      break;
    case ZymLoadingScrollStatus::error:
      name = "error";
      break;
    case ZymLoadingScrollStatus::pause:
      name = "pause";
      break;
  }
  return QStringLiteral("ZymLoadingScrollStatus.") + QLatin1String(name);
}

ZymLoadingScrollController::ZymLoadingScrollController(LoadFunction loadFunction, QObject* parent,
                                                       double triggerDistance,
                                                       int maxLoadsPerExtent)
    : QObject(parent),
      loadFunction_(std::move(loadFunction)),
      triggerDistance_(triggerDistance),
      maxLoadsPerExtent_(maxLoadsPerExtent) {
  connect(this, &ZymLoadingScrollController::changed, this, &ZymLoadingScrollController::onScroll);
}

void ZymLoadingScrollController::attach(QAbstractScrollArea* area) {
  if (!area || areas_.contains(area)) {
    return;
  }
  if (auto* items = qobject_cast<QAbstractItemView*>(area)) {
    items->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  }
  areas_.append(area);
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &ZymLoadingScrollController::changed);
  connect(area, &QObject::destroyed, this, [this] { areas_.removeAll(nullptr); });
}

void ZymLoadingScrollController::detach(QAbstractScrollArea* area) {
  if (!area || !areas_.removeAll(area)) {
    return;
  }
  disconnect(area->verticalScrollBar(), nullptr, this, nullptr);
  disconnect(area, nullptr, this, nullptr);
}

int ZymLoadingScrollController::attachedCount() const {
  return static_cast<int>(std::count_if(areas_.cbegin(), areas_.cend(),
                                        [](const auto& area) { return !area.isNull(); }));
}

void ZymLoadingScrollController::startUpdate() {
  failedAttempts_ = 0;
  loadsInExtent_ = 0;
  lastMaxScrollExtent_ = 0.0;
  status_ = ZymLoadingScrollStatus::init;
}

void ZymLoadingScrollController::stopUpdate() { status_ = ZymLoadingScrollStatus::pause; }

QScrollBar* ZymLoadingScrollController::soleScrollBar() const {
  if (attachedCount() != 1) {
    return nullptr;
  }
  for (const auto& area : areas_) {
    if (area) {
      return area->verticalScrollBar();
    }
  }
  return nullptr;
}

void ZymLoadingScrollController::onScroll() {
  QScrollBar* bar = soleScrollBar();
  if (!bar) {
    return;
  }
  const double extent = bar->maximum();
  if (extent != lastMaxScrollExtent_) {
    // The content grew or shrank: the end is somewhere else now.
    loadsInExtent_ = 0;
    failedAttempts_ = 0;
    lastMaxScrollExtent_ = extent;
  }
  const double threshold = extent - triggerDistance_;
  const double offset = bar->value();
  bool started = false;
  if (loadsInExtent_ < maxLoadsPerExtent_ && status_ != ZymLoadingScrollStatus::loading &&
      status_ != ZymLoadingScrollStatus::pause && offset >= threshold) {
    setStatus(ZymLoadingScrollStatus::loading);
    ++loadsInExtent_;
    started = true;
    // Never inside the scroll notification: the load may change the list being scrolled.
    QTimer::singleShot(0, this, [this] { runtime::fireAndForget(runLoad()); });
  }
  if (!started && offset < threshold) {
    loadsInExtent_ = 0;
    failedAttempts_ = 0;
  }
  savedOffset_ = offset;
}

QCoro::Task<> ZymLoadingScrollController::runLoad() {
  const QPointer<ZymLoadingScrollController> self(this);
  std::exception_ptr failure;
  try {
    if (!loadFunction_) {
      throw std::bad_function_call();
    }
    co_await loadFunction_();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) {
    co_return;
  }
  if (failure) {
    failAttempt(failure);
  } else {
    setStatus(ZymLoadingScrollStatus::success);
  }
}

void ZymLoadingScrollController::setStatus(ZymLoadingScrollStatus status) {
  status_ = status;
  emit statusChanged(status);
  notifyListeners();
}

void ZymLoadingScrollController::notifyListeners() { emit changed(); }

void ZymLoadingScrollController::failAttempt(const std::exception_ptr& failure) {
  // The failure itself goes no further: the list shows the error status at most.
  Q_UNUSED(failure);
  ++failedAttempts_;
  setStatus(failedAttempts_ > kFailuresBeforeError ? ZymLoadingScrollStatus::error
                                                   : ZymLoadingScrollStatus::success);
}

void ZymLoadingScrollController::scheduleRestoreScrollOffsetAfterRebuild() {
  const int generation = ++restoreGeneration_;
  // Two turns: the first lets the pending layout of the rebuilt list run, the second comes
  // after whatever that layout posted in turn.
  QTimer::singleShot(0, this, [this, generation] {
    QTimer::singleShot(0, this, [this, generation] { restore(generation); });
  });
}

void ZymLoadingScrollController::restore(int generation) {
  if (generation != restoreGeneration_ || savedOffset_ <= 0.0) {
    return;
  }
  QScrollBar* bar = soleScrollBar();
  if (!bar || bar->maximum() <= 0) {
    return;
  }
  bar->setValue(
      static_cast<int>(std::clamp(savedOffset_, 0.0, static_cast<double>(bar->maximum()))));
}

}  // namespace zym
