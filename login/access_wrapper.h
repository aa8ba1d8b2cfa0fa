#pragma once

#include "data_framework/records/zym_data_item.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace login {

// Wraps the editable part of an edit page. With the write right the form works as usual.
// Without it the form is still shown but takes no input: mouse and keyboard stop at a
// transparent layer above it, focus is kept out of it, and a press either explains why
// access cannot be requested or asks for a reason and sends a request for edit access.
class AccessWrapper final : public QWidget {
  Q_OBJECT

 public:
  AccessWrapper(QWidget* child, bool hasWriteRight, zym::ZymDataItemPtr object,
                QWidget* parent = nullptr);

  [[nodiscard]] QWidget* child() const { return child_; }
  [[nodiscard]] bool hasWriteRight() const { return hasWriteRight_; }
  [[nodiscard]] const zym::ZymDataItemPtr& object() const { return object_; }
  // The layer that takes the input while the form is read-only; null with the write right.
  [[nodiscard]] QWidget* inputBlocker() const { return blocker_; }

 signals:
  // A press on the read-only form was handled to its end (dialogs closed, request sent or
  // not).
  void pressHandled();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Blocker;

  void press();
  [[nodiscard]] QCoro::Task<> handlePress();
  [[nodiscard]] QCoro::Task<> requestAccess();
  [[nodiscard]] bool stillShown() const { return isVisible(); }
  void keepFocusOut(QWidget* now);

  QWidget* child_;
  bool hasWriteRight_;
  zym::ZymDataItemPtr object_;
  QWidget* blocker_ = nullptr;
  bool busy_ = false;
};

}  // namespace login
