#include "platform/routing/message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace routing {

MessageDialog::MessageDialog(const QString& title, const QString& text, const QStringList& buttons,
                             QWidget* parent)
    : ResultDialog(parent) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* message = new QLabel(text, this);
  message->setWordWrap(true);
  layout->addWidget(message);
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (int index = 0; index < buttons.size(); ++index) {
    auto* button = new QPushButton(buttons[index], this);
    connect(button, &QPushButton::clicked, this, [this, index] { finishWith(index); });
    row->addWidget(button);
    buttons_.append(button);
  }
  layout->addLayout(row);
}

}  // namespace routing
