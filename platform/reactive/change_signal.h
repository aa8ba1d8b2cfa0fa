#pragma once

#include <QObject>

namespace reactive {

// The Qt signal behind an Observable: templates cannot be QObjects, so each observable
// value owns one of these and connects its subscribers to it.
class ChangeSignal final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void notify() { emit changed(); }

 signals:
  void changed();
};

}  // namespace reactive
