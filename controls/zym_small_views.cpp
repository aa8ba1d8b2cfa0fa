#include "controls/zym_small_views.h"

#include "controls/control_options.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zym {

ZymRowToColumn::ZymRowToColumn(const QList<QWidget*>& children, int rowMinWidth, QWidget* parent)
    : QWidget(parent),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      rowMinWidth_(rowMinWidth) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(10);
  for (QWidget* child : children) layout_->addWidget(child, 1);
}

bool ZymRowToColumn::isRow() const { return layout_->direction() == QBoxLayout::LeftToRight; }

void ZymRowToColumn::resizeEvent(QResizeEvent* event) {
  const bool row = event->size().width() > rowMinWidth_;
  const QBoxLayout::Direction wanted = row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (layout_->direction() != wanted) layout_->setDirection(wanted);
  QWidget::resizeEvent(event);
}

ZymGrid::ZymGrid(const QList<QWidget*>& children, Options options, QWidget* parent)
    : QWidget(parent), children_(children), options_(options), grid_(new QGridLayout(this)) {
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(options_.horizontalGap);
  grid_->setVerticalSpacing(options_.verticalGap);
  for (QWidget* child : children_) child->setParent(this);
  relayout(options_.itemWidth ? 1 : std::max(1, options_.crossAxisCount));
}

int ZymGrid::columnsFor(int width) const {
  if (options_.itemWidth && *options_.itemWidth > 0) {
    return std::max(1, static_cast<int>(std::floor(width / *options_.itemWidth)));
  }
  return std::max(1, options_.crossAxisCount);
}

void ZymGrid::resizeEvent(QResizeEvent* event) {
  const int wanted = columnsFor(event->size().width());
  if (wanted != columns_) relayout(wanted);
  QWidget::resizeEvent(event);
}

void ZymGrid::relayout(int columns) {
  for (QWidget* child : children_) grid_->removeWidget(child);
  qDeleteAll(fillerWidgets_);
  fillerWidgets_.clear();
  columns_ = columns;
  for (int i = 0; i < children_.size(); ++i)
    grid_->addWidget(children_[i], i / columns, i % columns);
  const int rest = static_cast<int>(children_.size() % columns);
  fillers_ = rest == 0 ? 0 : columns - rest;
  for (int i = 0; i < fillers_; ++i) {
    auto* filler = new QWidget(this);
    const int index = static_cast<int>(children_.size()) + i;
    grid_->addWidget(filler, index / columns, index % columns);
    fillerWidgets_.append(filler);
  }
  for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, c < columns ? 1 : 0);
}

ZymDivider::ZymDivider(int height, QMargins margin, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), color_(color.value_or(zymtheme().colorSecondary)), margin_(margin) {
  setFixedHeight(height + margin.top() + margin.bottom());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ZymDivider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(margin_));
  const double radius = std::min(zymtheme().borderRadius, box.height() / 2);
  QPainterPath path;
  path.addRoundedRect(box, radius, radius);
  painter.fillPath(path, color_);
}

ZymCircle::ZymCircle(QString text, QColor color, QColor borderColor, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(color), border_(borderColor) {
  setFixedSize(20, 20);
}

void ZymCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(border_, 1));
  painter.setBrush(color_);
  painter.drawEllipse(QRectF(0.5, 0.5, 19, 19));
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

ZymFitText::ZymFitText(const QString& text, QFont font, QWidget* parent)
    : QLabel(text, parent), base_(std::move(font)) {
  setFont(base_);
  setAlignment(Qt::AlignCenter);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize ZymFitText::sizeHint() const {
  if (text().isEmpty()) return {1, 1};
  return QLabel::sizeHint();
}

void ZymFitText::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fit();
}

void ZymFitText::fit() {
  if (text().isEmpty() || width() <= 0) return;
  const QFontMetricsF metrics(base_);
  const double natural = metrics.horizontalAdvance(text());
  scale_ = natural > width() ? width() / natural : 1.0;
  QFont scaled = base_;
  const double size = base_.pixelSize() > 0 ? base_.pixelSize() : base_.pointSizeF();
  const double fitted = std::max(1.0, size * scale_);
  if (base_.pixelSize() > 0) {
    scaled.setPixelSize(static_cast<int>(fitted));
  } else {
    scaled.setPointSizeF(fitted);
  }
  setFont(scaled);
}

ZymSlidableItem::ZymSlidableItem(QWidget* child, const QList<QWidget*>& actions, double extentRatio,
                                 QWidget* parent)
    : QWidget(parent), child_(child), extentRatio_(extentRatio) {
  if (!actions.isEmpty()) {
    pane_ = new QWidget(this);
    pane_->setObjectName(QStringLiteral("zymSlidableActions"));
    auto* row = new QHBoxLayout(pane_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* action : actions) row->addWidget(action);
  }
  child_->setParent(this);
  child_->raise();
  if (pane_) {
    // Drags are read wherever they start on the item.
    child_->installEventFilter(this);
    for (QWidget* inner : child_->findChildren<QWidget*>()) inner->installEventFilter(this);
  }
  setMinimumHeight(child_->sizeHint().height());
}

int ZymSlidableItem::extent() const { return static_cast<int>(width() * extentRatio_); }

void ZymSlidableItem::close() {
  offset_ = 0;
  place();
}

void ZymSlidableItem::resizeEvent(QResizeEvent* event) {
  if (offset_ != 0) offset_ = -extent();
  place();
  QWidget::resizeEvent(event);
}

void ZymSlidableItem::place() {
  child_->setGeometry(offset_, 0, width(), height());
  if (pane_) {
    pane_->setGeometry(width() - extent(), 0, extent(), height());
    pane_->setVisible(offset_ != 0);
  }
}

bool ZymSlidableItem::eventFilter(QObject* watched, QEvent* event) {
  if (!pane_) return QWidget::eventFilter(watched, event);
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse) return QWidget::eventFilter(watched, event);
  const int x = static_cast<int>(mapFromGlobal(mouse->globalPosition()).x());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      pressX_ = x;
      pressOffset_ = offset_;
      dragging_ = false;
      break;
    case QEvent::MouseMove:
      if (pressX_ < 0) break;
      if (!dragging_ && std::abs(x - pressX_) >= QApplication::startDragDistance()) {
        // The drag starts here, not where the pointer went down.
        dragging_ = true;
        pressX_ = x;
      }
      if (dragging_) {
        offset_ = std::clamp(pressOffset_ + x - pressX_, -extent(), 0);
        place();
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (dragging_) {
        offset_ = offset_ < -extent() / 2 ? -extent() : 0;
        place();
        dragging_ = false;
        pressX_ = -1;
        return true;
      }
      pressX_ = -1;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

namespace {

// One pass of a box blur along rows (horizontal) or columns, edges clamped.
QImage boxBlur(const QImage& source, int radius, bool horizontal) {
  if (radius <= 0) return source;
  QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
  const int width = source.width();
  const int height = source.height();
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < length; ++i) {
      int a = 0, r = 0, g = 0, b = 0;
      for (int k = -radius; k <= radius; ++k) {
        const int at = std::clamp(i + k, 0, length - 1);
        const QRgb pixel = horizontal ? source.pixel(at, line) : source.pixel(line, at);
        a += qAlpha(pixel);
        r += qRed(pixel);
        g += qGreen(pixel);
        b += qBlue(pixel);
      }
      const int n = 2 * radius + 1;
      const QRgb blurred = qRgba(r / n, g / n, b / n, a / n);
      if (horizontal) {
        result.setPixel(i, line, blurred);
      } else {
        result.setPixel(line, i, blurred);
      }
    }
  }
  return result;
}

}  // namespace

ZymGlass::ZymGlass(QWidget* child, QColor tint, double blurX, double blurY, QWidget* parent)
    : QWidget(parent), tint_(tint), blurX_(blurX), blurY_(blurY) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

void ZymGlass::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (QWidget* behind = parentWidget()) {
    QImage backdrop(size(), QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(Qt::transparent);
    // The parent's own painting only: drawing its children would draw this view again.
    behind->render(&backdrop, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    backdrop =
        boxBlur(boxBlur(backdrop, static_cast<int>(blurX_), true), static_cast<int>(blurY_), false);
    backdrop_ = backdrop;
    painter.drawImage(0, 0, backdrop_);
  }
  if (tint_.alpha() > 0) {
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, withAlpha(tint_, 25));
    gradient.setColorAt(1, withAlpha(tint_, 20));
    painter.fillRect(rect(), gradient);
  }
}

QWidget* asGlass(QWidget* view, QColor tint, double blurX, double blurY) {
  return new ZymGlass(view, tint, blurX, blurY);
}

ModalBottomSheetTouchLine::ModalBottomSheetTouchLine(QWidget* parent) : QWidget(parent) {
  setFixedSize(40, 24);
}

void ModalBottomSheetTouchLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 10, 40, 4), 2, 2);
  painter.fillPath(path, withAlpha(MaterialColors::c100(zymtheme().colorBase), 75));
}

QString ZymListenable::addListener(Listener listener) {
  QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void ZymListenable::removeListener(const QString& id) {
  std::erase_if(listeners_, [&id](const auto& entry) { return entry.first == id; });
}

void ZymListenable::sendNotify() const {
  // A copy: a listener may remove itself.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) {
    if (entry.second) entry.second();
  }
}

QString toString(FootBallCardStyle style) {
  return style == FootBallCardStyle::yellow ? QStringLiteral("FootBallCardStyle.yellow")
                                            : QStringLiteral("FootBallCardStyle.red");
}

QColor cardColor(FootBallCardStyle style) {
  return style == FootBallCardStyle::yellow ? zymtheme().colorWarning : zymtheme().colorError;
}

}  // namespace zym
