#pragma once

#include "controls/zym_reactive.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zelvaro_broadcast {

// A notifier without state of its own, notified from outside.
class ControllableNotifier final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void notifyListeners() { emit notified(); }

 signals:
  void notified();
};

// Lets a small plain controller (one row of a planning table, say) rebuild single parts of
// a screen by name. `slb` wraps a part so that it is rebuilt whenever one of its namespaces
// (always including "default") is notified, and shows a centred progress indicator while
// the controller is not ready; `notify` triggers the rebuilds, on the next turn of the
// event loop. Namespaces come into being when a part first asks for them and stay.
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
  [[nodiscard]] bool isReady() const { return isReady_.value(); }
  void setReady(bool ready) { isReady_.setValue(ready); }

  // Notifies each named namespace in the given order; none: "default" alone. Names no part
  // asked for are skipped, and nothing is created for them.
  void notify(const std::optional<QStringList>& namespaces = std::nullopt);

  // A screen part built by `builder`, rebuilt on `namespaces` and on "default".
  [[nodiscard]] zym::TrackedBuilder* slb(Builder builder,
                                         const std::optional<QStringList>& namespaces = std::nullopt,
                                         QWidget* parent = nullptr);

  // Namespaces some part asked for, sorted.
  [[nodiscard]] QStringList namespaces() const;

 private:
  zym::TrackedNotifier<bool> isReady_{true};
  std::map<QString, std::unique_ptr<ControllableNotifier>> namespaceNotifiers_;
};

}  // namespace zelvaro_broadcast
