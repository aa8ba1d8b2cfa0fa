#pragma once

#include <QDialog>
#include <QVariant>

namespace routing {

// A dialog that answers with a value: DialogService::showForResult completes with the
// value given to `finishWith`, or an empty one when the dialog was rejected.
class ResultDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ResultDialog(QWidget* parent = nullptr);

  // Accepts the dialog with `value`.
  void finishWith(QVariant value);

  [[nodiscard]] const QVariant& value() const { return value_; }

 private:
  QVariant value_;
};

}  // namespace routing
