#pragma once

#include "platform/routing/result_dialog.h"

#include <functional>
#include <vector>

class QLineEdit;
class QToolButton;

namespace zym {

class ZymBaseController;

// The frame of the selection dialogs: back and confirm in the header, a search field bound
// to the list controller when there is one, and the rows that follow the controller's status.
// Back finishes with false; the confirm action closes the dialog itself.
class SelectionZymPopUp final : public routing::ResultDialog {
  Q_OBJECT

 public:
  SelectionZymPopUp(ZymBaseController* controller,
                    std::function<std::vector<QWidget*>()> getContent,
                    std::function<void()> onConfirm, QLineEdit* searchField, QString title,
                    QWidget* parent = nullptr);

  [[nodiscard]] QToolButton* backButton() const { return back_; }
  [[nodiscard]] QToolButton* confirmButton() const { return confirm_; }
  [[nodiscard]] QLineEdit* searchField() const { return search_; }

 private:
  QToolButton* back_ = nullptr;
  QToolButton* confirm_ = nullptr;
  QLineEdit* search_ = nullptr;
};

}  // namespace zym
