#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

class QVariantAnimation;

namespace zym {

class ZymDialogBody;

// Gives a page's code the body it wraps: sheets open over it, and its widget stands in for
// a context where code has none.
class ZymDialogBodyController final {
 public:
  // Opens `child` as a sheet over the attached body and completes when it has closed;
  // throws std::logic_error "currentState == null!" without a body.
  [[nodiscard]] QCoro::Task<> openDialog(QWidget* child, bool autoHeight = false,
                                         bool enableDrag = true,
                                         QMargins padding = QMargins(0, 0, 0, 10));
  // The attached body's widget (none once it is gone); throws without a body ever attached.
  [[nodiscard]] QWidget* currentContext() const;

  [[nodiscard]] ZymDialogBody* currentState() const { return current_; }
  void attach(ZymDialogBody* body);

 private:
  QPointer<ZymDialogBody> current_;
  bool attached_ = false;
};

// Wraps a page body: while a sheet is open the body is inset by 10 with rounded corners
// (100 ms each way), at rest it fills its space.
class ZymDialogBody final : public QWidget {
  Q_OBJECT

 public:
  ZymDialogBody(QWidget* body, ZymDialogBodyController& controller, QWidget* parent = nullptr);

  // The inset and corner radius now: 0 at rest, 10 while a sheet is open.
  [[nodiscard]] double inset() const { return inset_; }

  [[nodiscard]] QCoro::Task<> openDialog(QWidget* child, bool autoHeight, bool enableDrag,
                                         QMargins padding);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();

  QWidget* body_;
  QVariantAnimation* animation_;
  double inset_ = 0;
};

}  // namespace zym
