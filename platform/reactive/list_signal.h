#pragma once

#include "platform/reactive/list_change.h"

#include <QObject>

namespace reactive {

// The Qt signal behind an ObservableList (see ChangeSignal for why it is separate).
class ListSignal final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void notify(const reactive::ListChange& change) { emit changed(change); }

 signals:
  void changed(const reactive::ListChange& change);
};

}  // namespace reactive
