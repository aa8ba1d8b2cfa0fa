#pragma once

#include "platform/routing/overlay_host.h"
#include "platform/routing/result_dialog.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zym {

class ZymButton;

// The parameters of the standard centred dialog. Unset texts are read from the controls'
// texts when the dialog is built; unset colours from the theme options.
struct ZymDialogOptions final {
  std::optional<QString> title = std::nullopt;        // "Need confirmation"
  std::optional<QString> text = std::nullopt;         // "Are you sure?"
  QWidget* child = nullptr;                           // shown instead of the text
  std::optional<QString> textConfirm = std::nullopt;  // "Ok" in upper case
  std::optional<QString> textCancel = std::nullopt;   // "Cancel"
  std::function<void()> onConfirm = {};
  std::function<QCoro::Task<>()> onConfirmAsync = {};
  std::function<void()> onCancel = {};
  std::function<void()> onClose = {};
  bool goBack = true;
  // Replaces the default buttons; an empty list removes the button area.
  std::optional<QList<QWidget*>> buttons = std::nullopt;
  // Icon buttons in the title bar after the title; no action shows a disabled icon.
  std::vector<std::pair<QIcon, std::function<void()>>> additionalButtons = {};
  bool showTitle = true;
  bool showCloseButton = false;
  bool showCancelButton = true;
  bool isScrollable = false;
  // Escape (the desktop's way of leaving a dialog without an answer) closes it.
  bool barrierDismissible = true;
  int maxWidth = 640;
  QMargins padding = QMargins(20, 20, 20, 20);
  QMargins contentPadding = QMargins(30, 30, 30, 30);
  std::optional<QColor> titleBackColor = std::nullopt;  // colorMain
  std::optional<QColor> titleTextColor = std::nullopt;  // 0xFF212121
};

// The dialog window of showZymDialog: title bar, content, button area. It finishes with
// the value that content gives to finishWith; the built-in buttons close it without one.
class ZymDialogFrame final : public routing::ResultDialog {
  Q_OBJECT

 public:
  explicit ZymDialogFrame(ZymDialogOptions options, QWidget* parent = nullptr);

  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  [[nodiscard]] QLabel* textLabel() const { return text_; }
  [[nodiscard]] ZymButton* confirmButton() const { return confirm_; }
  [[nodiscard]] ZymButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QPushButton* closeButton() const { return close_; }
  [[nodiscard]] QWidget* buttonArea() const { return buttonArea_; }
  [[nodiscard]] QWidget* titleBar() const { return titleBar_; }

  // Closes without a value.
  void closeDialog();

 public slots:
  void reject() override;

 private:
  QCoro::Task<> confirmAsync();

  ZymDialogOptions options_;
  QWidget* titleBar_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* close_ = nullptr;
  QWidget* buttonArea_ = nullptr;
  ZymButton* confirm_ = nullptr;
  ZymButton* cancel_ = nullptr;
};

// Shows the standard dialog over the host's window; completes with the value it was closed
// with (empty for the built-in buttons and Escape).
[[nodiscard]] QCoro::Task<QVariant> showZymDialog(
    ZymDialogOptions options = {}, routing::OverlayHost host = routing::activeNavigatorHost());

// A sheet at the bottom of the host's window with rounded top corners, at most appMinWidth
// wide; completes when it has closed.
class ZymDialog final {
 public:
  [[nodiscard]] QCoro::Task<> show(QWidget* child, routing::OverlayHost host, bool enableDrag,
                                   bool autoHeight = false,
                                   QMargins padding = QMargins(0, 0, 0, 10)) const;
};

}  // namespace zym
