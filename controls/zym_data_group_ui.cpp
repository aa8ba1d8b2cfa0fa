#include "controls/zym_data_group_ui.h"

#include "controls/zym_status_view.h"
#include "data_framework/controllers/zym_controller_hooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace zym {

QWidget* goupDividerWidget(const DataGroup& group) {
  auto* label = new QLabel(group.groupName());
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral(
      "QLabel { background: palette(alternate-base); border-radius: 8px; padding: 4px 8px; }"));
  return label;
}

QWidget* emptyListText() {
  const bool russian =
      QLocale().language() == QLocale::Russian || dataGroupLanguageCode() == QLatin1String("ru");
  auto* label =
      new QLabel(russian ? QStringLiteral("Пустой список") : QStringLiteral("Empty list"));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QWidget* pageProgressRow(ZymLoadingScrollController& scroll) {
  const auto& make = ZymControllerHooks::current().getDefaultProgressIndicator;
  QWidget* row = make ? make() : defaultProgressIndicator();
  row->setVisible(scroll.status() == ZymLoadingScrollStatus::loading);
  QObject::connect(&scroll, &ZymLoadingScrollController::statusChanged, row,
                   [row](ZymLoadingScrollStatus status) {
                     row->setVisible(status == ZymLoadingScrollStatus::loading);
                   });
  return row;
}

ZymGroupColumnView::ZymGroupColumnView(ZymLoadingScrollController& scroll, QWidget* parent)
    : QScrollArea(parent), scroll_(&scroll) {
  auto* content = new QWidget;
  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->addStretch(1);
  setWidget(content);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
}

void ZymGroupColumnView::addEntry(QWidget* entry) {
  // Before the closing stretch, so that a short list keeps to the top.
  column_->insertWidget(column_->count() - 1, entry);
  entries_.append(entry);
}

void ZymGroupColumnView::addProgressRow() {
  if (!scroll_) {
    return;
  }
  progressRow_ = pageProgressRow(*scroll_);
  addEntry(progressRow_);
}

void ZymGroupColumnView::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (scroll_) {
    scroll_->attach(this);
  }
}

void ZymGroupColumnView::hideEvent(QHideEvent* event) {
  if (scroll_) {
    scroll_->detach(this);
  }
  QScrollArea::hideEvent(event);
}

}  // namespace zym
