#pragma once

#include "platform/routing/result_dialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QPushButton;

namespace routing {

// A title, a text and a row of buttons; finishes with the index of the button pressed.
class MessageDialog final : public ResultDialog {
  Q_OBJECT

 public:
  MessageDialog(const QString& title, const QString& text, const QStringList& buttons,
                QWidget* parent = nullptr);

  [[nodiscard]] const QList<QPushButton*>& buttons() const { return buttons_; }

 private:
  QList<QPushButton*> buttons_;
};

}  // namespace routing
