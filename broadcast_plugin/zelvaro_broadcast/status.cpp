#include "broadcast_plugin/zelvaro_broadcast/status.h"

#include "platform/reactive/builder_view.h"
#include "platform/runtime/uncaught_errors.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>

#include <exception>
#include <utility>

namespace zelvaro_broadcast {
namespace {

using Notifiers = QList<QPointer<ControllableNotifier>>;

// A busy indicator in the middle of the part's place.
QWidget* centredProgressIndicator() {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  auto* progress = new QProgressBar(box);
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  layout->addWidget(progress, 0, Qt::AlignCenter);
  return box;
}

// The part itself: built again on the next turn after any of its notifiers, once however
// many of them notified meanwhile.
QWidget* listeningPart(const StatusController::Builder& builder, const Notifiers& notifiers) {
  auto* part = new reactive::BuilderView(builder);
  auto pending = std::make_shared<bool>(false);
  for (const auto& notifier : notifiers) {
    if (!notifier) {
      continue;
    }
    QObject::connect(notifier.data(), &ControllableNotifier::notified, part, [part, pending] {
      if (*pending) {
        return;
      }
      *pending = true;
      QMetaObject::invokeMethod(
          part,
          [part, pending] {
            *pending = false;
            try {
              part->rebuild();
            } catch (...) {
              runtime::reportUncaughtError(runtime::ErrorOrigin::Framework, std::current_exception());
            }
          },
          Qt::QueuedConnection);
    });
  }
  return part;
}

}  // namespace

void StatusController::notify(const std::optional<QStringList>& namespaces) {
  const QStringList names = namespaces.value_or(QStringList{kDefaultNamespace});
  for (const QString& name : names) {
    const auto found = namespaceNotifiers_.find(name);
    if (found != namespaceNotifiers_.end()) {
      found->second->notifyListeners();
    }
  }
}

zym::TrackedBuilder* StatusController::slb(Builder builder, const std::optional<QStringList>& namespaces,
                                           QWidget* parent) {
  QStringList names = namespaces.value_or(QStringList{});
  names.append(kDefaultNamespace);
  Notifiers notifiers;
  for (const QString& name : names) {
    auto& notifier = namespaceNotifiers_[name];
    if (!notifier) {
      notifier = std::make_unique<ControllableNotifier>();
    }
    notifiers.append(notifier.get());
  }
  // Weak: the view may outlive the controller and must not read it then.
  const QPointer<const zym::TrackedNotifier<bool>> ready(&isReady_);
  return new zym::TrackedBuilder(
      [ready, notifiers, builder = std::move(builder)]() -> QWidget* {
        if (!ready) {
          return nullptr;
        }
        return ready->value() ? listeningPart(builder, notifiers) : centredProgressIndicator();
      },
      parent);
}

QStringList StatusController::namespaces() const {
  QStringList names;
  for (const auto& [name, notifier] : namespaceNotifiers_) {
    names.append(name);
  }
  return names;
}

}  // namespace zelvaro_broadcast
