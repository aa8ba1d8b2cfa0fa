#include "main/start_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zelvaro_main {

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x1C, 0x1B, 0x1F));
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);

  auto* title = new QLabel(QStringLiteral("ZELVARO"), this);
  title->setObjectName(QStringLiteral("startTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont font = title->font();
  font.setPointSize(32);
  font.setBold(true);
  title->setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title, 0, Qt::AlignCenter);
}

}  // namespace zelvaro_main
