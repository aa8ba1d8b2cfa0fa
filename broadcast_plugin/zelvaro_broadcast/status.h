#pragma once

#include "platform/reactive/tracked_builder.h"
#include "platform/reactive/tracked_notifier.h"
#include "platform/reactive/update_notifier.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace zelvaro_broadcast {

// Lets a small plain controller (one row of a planning table, say) rebuild single parts of
// a screen by name. `slb` wraps a part so that it is rebuilt whenever one of its namespaces
// (always including "default") is notified, and shows a centred progress indicator while
// the controller is not ready; `notify` triggers the rebuilds, on the next turn of the
// event loop. Namespaces are the keys of the controller's update notifier, the same keyed
// rebuild the data controllers use; they come into being when a part first asks for them
// and stay.
//
// Views may outlive the controller: they stop rebuilding and show nothing once it is gone.
class StatusController {
 public:
  using Builder = std::function<QWidget*()>;

  static inline const QString kDefaultNamespace = QStringLiteral("default");

  StatusController() = default;
  virtual ~StatusController() = default;
  StatusController(const StatusController&) = delete;
  StatusController& operator=(const StatusController&) = delete;

  // Tracked: a part's build that reads it follows it.
  [[nodiscard]] bool isReady() const { return parts_->isReady.value(); }
  void setReady(bool ready) { parts_->isReady.set(ready); }

  // Notifies each named namespace; none: "default" alone. Names no part asked for are
  // skipped, and nothing is created for them.
  void notify(const std::optional<QStringList>& namespaces = std::nullopt);

  // A screen part built by `builder`, rebuilt on `namespaces` and on "default".
  [[nodiscard]] reactive::TrackedBuilder* slb(
      Builder builder, const std::optional<QStringList>& namespaces = std::nullopt,
      QWidget* parent = nullptr);

  // Namespaces some part asked for, sorted.
  [[nodiscard]] QStringList namespaces() const;

 private:
  // What the parts reach; they hold it weakly, since they may outlive the controller.
  struct Parts {
    reactive::TrackedNotifier<bool> isReady{true};
    reactive::UpdateNotifier byNamespace;
  };

  std::shared_ptr<Parts> parts_ = std::make_shared<Parts>();
  std::set<QString> namespaces_;
};

}  // namespace zelvaro_broadcast
