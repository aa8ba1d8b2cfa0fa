#include "controls/zym_selection_pop_up.h"

#include "controls/control_options.h"
#include "controls/zym_status_view.h"
#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zym {

namespace {

QWidget* column(const std::function<std::vector<QWidget*>()>& getContent) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  if (getContent) {
    for (QWidget* row : getContent()) layout->addWidget(row);
  }
  layout->addStretch(1);
  return widget;
}

}  // namespace

SelectionZymPopUp::SelectionZymPopUp(ZymBaseController* controller,
                                     std::function<std::vector<QWidget*>()> getContent,
                                     std::function<void()> onConfirm, QLineEdit* searchField,
                                     QString title, QWidget* parent)
    : routing::ResultDialog(parent) {
  const ControlOptions& theme = zymtheme();
  setModal(true);
  setStyleSheet(
      QStringLiteral("SelectionZymPopUp{background:%1;}").arg(theme.colorModalBack.name()));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  auto* box = new QWidget(this);
  box->setObjectName(QStringLiteral("zymSelectionBox"));
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QStringLiteral("#zymSelectionBox{background:%1;border-radius:%2px;}")
                         .arg(theme.colorMainBack.name())
                         .arg(theme.borderRadius));
  box->setMaximumWidth(640);
  outer->addWidget(box, 0, Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(box);

  auto* header = new QHBoxLayout;
  back_ = new QToolButton(box);
  back_->setAutoRaise(true);
  back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  back_->setIconSize(QSize(24, 24));
  connect(back_, &QToolButton::clicked, this, [this] { finishWith(false); });
  auto* caption = new QLabel(title, box);
  caption->setAlignment(Qt::AlignCenter);
  caption->setStyleSheet(
      QStringLiteral("font-weight:700;font-size:18pt;color:%1;").arg(theme.colorMainText.name()));
  confirm_ = new QToolButton(box);
  confirm_->setAutoRaise(true);
  confirm_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  confirm_->setIconSize(QSize(24, 24));
  connect(confirm_, &QToolButton::clicked, this, [onConfirm = std::move(onConfirm)] {
    if (onConfirm) onConfirm();
  });
  header->addWidget(back_);
  header->addWidget(caption, 1);
  header->addWidget(confirm_);
  layout->addLayout(header);

  QWidget* rows = nullptr;
  if (controller != nullptr) {
    // Every selection opens unfiltered.
    controller->controllerFilter().setSearchString(QString());
    search_ = searchField != nullptr ? searchField : new QLineEdit;
    search_->setParent(box);
    search_->clear();
    search_->setStyleSheet(QStringLiteral("border-radius:10px;"));
    connect(search_, &QLineEdit::textEdited, this, [controller](const QString& text) {
      controller->controllerFilter().setSearchString(text);
      controller->controllerFilter().refreshControllerWithDelay();
    });
    layout->addWidget(search_);
    rows = obx(*controller, [getContent] { return column(getContent); });
  } else {
    rows = column(getContent);
  }
  auto* scroll = new QScrollArea(box);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->verticalScrollBar()->setFixedWidth(5);
  scroll->setWidget(rows);
  layout->addWidget(scroll, 4);
}

}  // namespace zym
