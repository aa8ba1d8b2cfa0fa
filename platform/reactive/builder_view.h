#pragma once

#include "platform/reactive/update_notifier.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace reactive {

// A widget whose content comes from a builder and is built again on `rebuild`. The old
// content is hidden at once and deleted on the next turn of the event loop, so a rebuild
// may be triggered from inside the old content (a button's click handler, say).
class BuilderView final : public QWidget {
  Q_OBJECT

 public:
  using Builder = std::function<QWidget*()>;

  explicit BuilderView(Builder builder, QWidget* parent = nullptr);

  void rebuild();
  // Rebuilds on the next turn of the event loop, once however many times it was asked
  // meanwhile; a failing build is reported as an uncaught error instead of unwinding into
  // the event loop.
  void rebuildLater();

  // Registers this view with `notifier` under `keys` (see UpdateNotifier::add).
  void rebuildOn(UpdateNotifier& notifier, const QStringList& keys = {});

  [[nodiscard]] QWidget* content() const { return content_; }

 private:
  Builder builder_;
  QVBoxLayout* layout_;
  QPointer<QWidget> content_;
  bool rebuildPending_ = false;
};

}  // namespace reactive
