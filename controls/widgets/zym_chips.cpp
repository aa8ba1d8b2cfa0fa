#include "controls/widgets/zym_chips.h"

#include "controls/localization/zym_controls_localizations.h"
#include "controls/widgets/zym_snackbar.h"
#include "controls/zym_colors.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>

namespace zym {
namespace {

QPushButton* cross(const QColor& color, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("✕"), parent);
  button->setObjectName(QStringLiteral("zymChipClose"));
  button->setCursor(Qt::PointingHandCursor);
  button->setFlat(true);
  button->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;background:transparent;"
                                       "font-size:14px;padding:0 4px;}")
                            .arg(colorToCssRgba(color)));
  return button;
}

}  // namespace

ZymMainChips::ZymMainChips(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), caption_(new QLabel(options_.text, this)) {
  setObjectName(QStringLiteral("zymMainChips"));
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  const ZymFilterChipsStyle colours = options_.style.style();
  const bool selected = options_.selected;
  background_ = selected ? *colours.selectedBackground : *colours.unselectedBackground;
  const QColor text = selected ? *colours.selectedText : *colours.unselectedText;
  const QColor border = selected ? *colours.selectedBorder : *colours.unselectedBorder;
  setStyleSheet(QStringLiteral("QWidget#zymMainChips{background:%1;border:1px solid %2;"
                               "border-radius:10px;}")
                    .arg(colorToCssRgba(background_), colorToCssRgba(border)));
  if (options_.height) setFixedHeight(*options_.height);
  auto* row = new QHBoxLayout(this);
  QMargins padding = options_.padding;
  const bool withCross = selected && !options_.icon.isNull();
  if (withCross) padding.setRight(0);
  row->setContentsMargins(options_.margin + padding);
  row->setSpacing(8);
  caption_->setObjectName(QStringLiteral("zymChipCaption"));
  QFont font = caption_->font();
  font.setPixelSize(12);
  caption_->setFont(font);
  caption_->setStyleSheet(
      QStringLiteral("color:%1;background:transparent;").arg(colorToCssRgba(text)));
  if (options_.maxWidth) {
    caption_->setMaximumWidth(*options_.maxWidth);
    caption_->setText(
        QFontMetrics(font).elidedText(options_.text, Qt::ElideRight, *options_.maxWidth));
  }
  row->addWidget(caption_, 1);
  if (!selected && !options_.icon.isNull()) {
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("zymChipIcon"));
    icon_->setPixmap(options_.icon.pixmap(14, 14));
    row->addWidget(icon_);
  }
  if (options_.count) {
    auto* count = new QLabel(QString::number(*options_.count), this);
    count->setFont(font);
    count->setStyleSheet(
        QStringLiteral("color:%1;background:transparent;").arg(colorToCssRgba(text)));
    row->addWidget(count);
  }
  if (withCross) {
    close_ = cross(*colours.selectedText, this);
    connect(close_, &QPushButton::clicked, this, [this] {
      if (options_.onClose) options_.onClose();
    });
    row->addWidget(close_);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ZymMainChips::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (rect().contains(event->position().toPoint()) && options_.onTap) options_.onTap();
}

HorChipsItem::HorChipsItem(const QString& text, std::function<void()> onRemove,
                           ZymFilterChipsStyle style, int maxWidth, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("horChipsItem"));
  setAttribute(Qt::WA_StyledBackground);
  const ZymFilterChipsStyle colours = style.style();
  setStyleSheet(QStringLiteral("QWidget#horChipsItem{background:%1;border-radius:16px;}")
                    .arg(colorToCssRgba(*colours.unselectedBackground)));
  setMaximumWidth(maxWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 8, 10, 8);
  row->setSpacing(8);
  auto* label = new QLabel(this);
  QFont font = label->font();
  font.setPixelSize(12);
  label->setFont(font);
  label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(0, maxWidth - 50)));
  label->setStyleSheet(QStringLiteral("color:%1;background:transparent;")
                           .arg(colorToCssRgba(*colours.unselectedText)));
  row->addWidget(label, 1);
  close_ = cross(*colours.unselectedText, this);
  connect(close_, &QPushButton::clicked, this, [onRemove = std::move(onRemove)] {
    if (onRemove) onRemove();
  });
  row->addWidget(close_);
}

ZymText::ZymText(const QString& text, QMargins padding, QWidget* parent) : QLabel(text, parent) {
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  setContentsMargins(padding);
  QFont font = this->font();
  font.setPixelSize(16);
  setFont(font);
}

void ZymText::copyToClipboard() {
  QGuiApplication::clipboard()->setText(text());
  zymSnackbar(tranControls().controls_cell_data_copied());
}

void ZymText::mousePressEvent(QMouseEvent* event) {
  pressedAt_ = QDateTime::currentMSecsSinceEpoch();
  QLabel::mousePressEvent(event);
}

void ZymText::mouseReleaseEvent(QMouseEvent* event) {
  const qint64 held = pressedAt_ < 0 ? 0 : QDateTime::currentMSecsSinceEpoch() - pressedAt_;
  pressedAt_ = -1;
  QLabel::mouseReleaseEvent(event);
  if (held >= QGuiApplication::styleHints()->mousePressAndHoldInterval()) copyToClipboard();
}

}  // namespace zym
