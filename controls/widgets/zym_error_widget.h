#pragma once

#include "platform/routing/overlay_host.h"
#include "platform/routing/result_dialog.h"

#include <QCoroTask>
#include <QLocale>
#include <QString>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;

namespace zym {

// The error dialog's window: the title with a close cross, the error text (selectable), and
// a copy and a share button. Copying confirms itself with a snack bar; the dialog stays
// open until its cross is pressed.
class ZymErrorDialog final : public routing::ResultDialog {
  Q_OBJECT

 public:
  ZymErrorDialog(const QString& title, const QString& text, QWidget* parent = nullptr);

  [[nodiscard]] QString title() const;
  [[nodiscard]] QString text() const;
  [[nodiscard]] QPushButton* copyButton() const { return copy_; }
  [[nodiscard]] QPushButton* shareButton() const { return share_; }
  [[nodiscard]] QPushButton* closeButton() const { return close_; }

 public slots:
  // Only the cross closes the error: Escape, like a click beside it, does nothing.
  void reject() override {}

 private:
  QLabel* title_;
  QLabel* text_;
  QPushButton* copy_;
  QPushButton* share_;
  QPushButton* close_;
};

// The one place where errors are shown as a dialog. All members are static.
class ZymErrorWidget final {
 public:
  ZymErrorWidget() = delete;

  // Replaceable texts (applyZymErrorWidgetTexts puts in the application's).
  [[nodiscard]] static QString& textCopy();
  [[nodiscard]] static QString& textShare();
  [[nodiscard]] static QString& textShareSubject();
  [[nodiscard]] static QString& textCopiedToClipboard();

  // Where the dialog opens: the active navigator unless replaced (tests).
  [[nodiscard]] static routing::OverlayHost& host();

  struct SplitMessage {
    // The digits at the very start of the text (empty when it does not start with one).
    QString leadingNumber;
    QString whole;
    // The first line (trimmed, non-empty) with a letter of any script that neither starts
    // with a digit nor holds "://" or "->".
    std::optional<QString> readableLine;
  };
  [[nodiscard]] static SplitMessage splitErrorMessage(const QString& text);

  struct TitleAndText {
    QString title;
    QString text;
  };
  // "ERROR <code>" and the message of a failed server call, "ERROR " and the text of any
  // other failure; without the full error only the first readable line ("Empty message" for
  // a blank one).
  [[nodiscard]] static TitleAndText titleAndText(const std::exception_ptr& failure,
                                                 bool showFullError);

  // Shows the failure; completes when the dialog has closed (at once when it could not
  // open). Never throws.
  static QCoro::Task<> showError(std::exception_ptr failure, bool showFullError = true);
  static QCoro::Task<> showErrorByString(QString text, QString title = QStringLiteral("ERROR"));
};

// Puts the application's texts of the locale's language into the error display (only
// non-empty texts replace); nothing changes for a language without a catalogue.
void applyZymErrorWidgetTexts(const QLocale& locale);

}  // namespace zym
