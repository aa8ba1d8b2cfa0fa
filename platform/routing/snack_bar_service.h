#pragma once

#include "platform/routing/overlay_host.h"
#include "platform/routing/scheduler.h"
#include "platform/routing/snack_bar.h"
#include "platform/routing/snack_bar_message.h"

#include <QObject>
#include <QPointer>

#include <deque>

namespace routing {

// Shows snack bar messages one at a time over the host (the active navigator unless told
// otherwise, so a message outlives the page that showed it). A message waits while another
// is on screen; each stays for its duration, until it is clicked, or until `dismiss`.
// Messages shown while there is no host are dropped with a warning.
class SnackBarService final : public QObject {
  Q_OBJECT

 public:
  explicit SnackBarService(OverlayHost host = activeNavigatorHost(),
                           Scheduler scheduler = timerScheduler(), QObject* parent = nullptr);
  ~SnackBarService() override;

  void show(SnackBarMessage message);
  // Takes the bar on screen away now; the next message follows.
  void dismiss();
  // Drops the waiting messages and the bar on screen.
  void clear();

  // The bar on screen, or none.
  [[nodiscard]] SnackBar* current() const { return bar_; }
  [[nodiscard]] int pendingCount() const { return static_cast<int>(queue_.size()); }

 private:
  void showNext();

  OverlayHost host_;
  Scheduler scheduler_;
  std::deque<SnackBarMessage> queue_;
  QPointer<SnackBar> bar_;
  // Tells the timer and the destruction of a bar that was already dismissed from the current one.
  quint64 generation_ = 0;
};

}  // namespace routing
