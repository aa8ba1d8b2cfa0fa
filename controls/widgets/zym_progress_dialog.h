#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <chrono>

namespace zym {

// The view inside the progress window: the text over the ring, on the page background at
// alpha 200. The ring fades in after one second.
class ZymProgressDialogWidget final : public QDialog {
  Q_OBJECT

 public:
  explicit ZymProgressDialogWidget(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

// One modal progress view over the window of `context` (else the active navigator). It
// opens once however often `show` is called, and `hide` closes exactly its own window,
// leaving any dialog opened above it.
class ZymProgressDialog final {
 public:
  explicit ZymProgressDialog(QString text = {}, QPointer<QWidget> context = nullptr,
                             std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~ZymProgressDialog();
  ZymProgressDialog(const ZymProgressDialog&) = delete;
  ZymProgressDialog& operator=(const ZymProgressDialog&) = delete;

  void show();
  void hide();

  [[nodiscard]] bool isShown() const { return shown_; }
  [[nodiscard]] QWidget* view() const { return view_; }
  [[nodiscard]] QPointer<QWidget> context() const { return context_; }

 private:
  QString text_;
  QPointer<QWidget> context_;
  std::chrono::milliseconds delay_;
  bool shown_ = false;
  QPointer<ZymProgressDialogWidget> view_;
};

// Makes ZymProgressDialogHelper (and so the guarded runs) show ZymProgressDialog, unless
// another presenter is installed already.
void installZymProgressPresenter();

}  // namespace zym
