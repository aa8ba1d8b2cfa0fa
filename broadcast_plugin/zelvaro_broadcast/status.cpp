#include "broadcast_plugin/zelvaro_broadcast/status.h"

#include "platform/reactive/builder_view.h"

#include <QHBoxLayout>
#include <QProgressBar>

#include <utility>

namespace zelvaro_broadcast {
namespace {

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

// The part itself: built again on the next turn after any of its namespaces was notified,
// once however many of them were notified meanwhile.
QWidget* listeningPart(const StatusController::Builder& builder, reactive::UpdateNotifier& notifier,
                       const QStringList& names) {
  auto* part = new reactive::BuilderView(builder);
  notifier.add(part, names, [part] { part->rebuildLater(); });
  return part;
}

}  // namespace

void StatusController::notify(const std::optional<QStringList>& namespaces) {
  parts_->byNamespace.update(namespaces.value_or(QStringList{kDefaultNamespace}));
}

reactive::TrackedBuilder* StatusController::slb(Builder builder,
                                                const std::optional<QStringList>& namespaces,
                                                QWidget* parent) {
  QStringList names = namespaces.value_or(QStringList{});
  names.append(kDefaultNamespace);
  namespaces_.insert(names.begin(), names.end());
  // Weak: the view may outlive the controller and must not read it then.
  const std::weak_ptr<Parts> weakParts = parts_;
  return new reactive::TrackedBuilder(
      [weakParts, names, builder = std::move(builder)]() -> QWidget* {
        const std::shared_ptr<Parts> parts = weakParts.lock();
        if (!parts) {
          return nullptr;
        }
        return parts->isReady.value() ? listeningPart(builder, parts->byNamespace, names)
                                      : centredProgressIndicator();
      },
      parent);
}

QStringList StatusController::namespaces() const {
  return QStringList(namespaces_.begin(), namespaces_.end());
}

}  // namespace zelvaro_broadcast
