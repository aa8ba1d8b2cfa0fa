#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace runner {

// The program's top-level window: one content widget filling the client area. Derived
// windows set their content up in onOpened and release it in onClosing. Closing it ends the
// event loop only with exit-on-close set: making one turns Qt's quit-on-last-window-closed
// off for the application.
class RunnerWindow : public QWidget {
  Q_OBJECT

 public:
  RunnerWindow();
  ~RunnerWindow() override;

  // Tears an earlier native window down, sets title and geometry (logical pixels) without
  // showing the window, then returns onOpened(). On false the window stays hidden.
  bool open(const QString& title, const QPoint& origin, const QSize& size);

  // Puts the widget into the window, filling the client area, and focuses it.
  void attachContent(QWidget* content);
  [[nodiscard]] QWidget* content() const { return content_; }

  // Closing the window then ends the event loop.
  void setExitOnClose(bool exitOnClose) { exitOnClose_ = exitOnClose; }

 protected:
  virtual bool onOpened();
  // Called when the window is closed, before the event loop ends. A derived class that holds
  // resources calls it again from its own destructor (the base's cannot reach it); it must
  // therefore be safe to call twice.
  virtual void onClosing();

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QVBoxLayout* layout_;
  QPointer<QWidget> content_;
  bool exitOnClose_ = false;
};

}  // namespace runner
