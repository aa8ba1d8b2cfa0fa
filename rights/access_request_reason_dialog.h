#pragma once

#include "platform/routing/overlay_host.h"
#include "platform/routing/result_dialog.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;

// Asks for the reason of an access request: a title, a text, a reason input, "Send request"
// (enabled while the trimmed reason is not empty) and "Cancel". Finishes with the trimmed
// reason.
class AccessRequestReasonDialog final : public routing::ResultDialog {
  Q_OBJECT

 public:
  AccessRequestReasonDialog(const QString& text, const QString& title, QWidget* parent = nullptr);

  [[nodiscard]] QPlainTextEdit* reasonInput() const { return reason_; }
  [[nodiscard]] QPushButton* sendButton() const { return send_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

 private:
  QPlainTextEdit* reason_;
  QPushButton* send_;
  QPushButton* cancel_;
};

// "You don't have edit access" in the current language.
[[nodiscard]] QString accessRequestReasonTitle();

// Shows the dialog; the trimmed reason, or none when it was cancelled or closed.
[[nodiscard]] QCoro::Task<std::optional<QString>> showAccessRequestReasonDialog(
    QString text, QString title = accessRequestReasonTitle(),
    routing::OverlayHost host = routing::activeNavigatorHost());
