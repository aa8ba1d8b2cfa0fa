#include "controls/zym_page_views.h"

#include "controls/control_options.h"
#include "controls/zym_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace zym {
namespace {

QFont defaultTitleFont() {
  QFont font(QStringLiteral("Inter"));
  font.setPixelSize(16);
  font.setWeight(QFont::Medium);
  return font;
}

}  // namespace

ZymLightAppBar::ZymLightAppBar(Options options, QWidget* parent)
    : QWidget(parent), title_(new QLabel(options.title, this)), onTap_(options.onTap) {
  setObjectName(QStringLiteral("zymLightAppBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(getPaddings(options));
  row->setSpacing(0);
  for (QWidget* icon : options.leftIcons) row->addWidget(icon);
  title_->setObjectName(QStringLiteral("zymLightAppBarTitle"));
  title_->setFont(options.titleFont.value_or(defaultTitleFont()));
  title_->setWordWrap(true);
  title_->setMinimumHeight(50);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // At most three lines.
  title_->setMaximumHeight(std::max(50, QFontMetrics(title_->font()).lineSpacing() * 3));
  title_->setCursor(Qt::PointingHandCursor);
  title_->installEventFilter(this);
  row->addWidget(title_, 1);
  auto* titleIcons = new QHBoxLayout;
  titleIcons->setContentsMargins(options.titleIconsPadding);
  for (QWidget* icon : options.titleIcons) titleIcons->addWidget(icon);
  row->addLayout(titleIcons);
  for (QWidget* icon : options.rightIcons) row->addWidget(icon);
}

QMargins ZymLightAppBar::getPaddings(const Options& options) {
  if (options.padding) return *options.padding;
  const bool left = !options.leftIcons.isEmpty();
  const bool right = !options.rightIcons.isEmpty();
  if (!left && !right) return {20, 0, 10, 0};
  if (!left) return {20, 0, 12, 0};
  if (!right) return {12, 0, 0, 0};
  return {12, 0, 12, 0};
}

bool ZymLightAppBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == title_ && event->type() == QEvent::MouseButtonRelease && onTap_) onTap_();
  return QWidget::eventFilter(watched, event);
}

ZymLigthAppBarIcon::ZymLigthAppBarIcon(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      iconColor_(options_.color.value_or(options_.icon.isNull() && !options_.svg.isEmpty()
                                             ? zymtheme().colorPrimary
                                             : MaterialColors::c70(zymtheme().colorTertiary))) {
  setObjectName(QStringLiteral("zymLightAppBarIcon"));
  setCursor(Qt::PointingHandCursor);
  if (options_.builder) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* built = options_.builder()) {
      built->setAttribute(Qt::WA_TransparentForMouseEvents);
      layout->addWidget(built);
    }
    return;
  }
  setFixedSize(options_.width + options_.padding.left() + options_.padding.right(),
               options_.height + options_.padding.top() + options_.padding.bottom());
}

void ZymLigthAppBarIcon::mousePressEvent(QMouseEvent* event) {
  if (options_.onTapDown) options_.onTapDown(mapToGlobal(QPointF(0, 0)), size());
  QWidget::mousePressEvent(event);
}

void ZymLigthAppBarIcon::mouseReleaseEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint()) && options_.onTap) options_.onTap();
  QWidget::mouseReleaseEvent(event);
}

void ZymLigthAppBarIcon::paintEvent(QPaintEvent*) {
  if (options_.builder) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(options_.padding));
  QPainterPath path;
  path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 15, 15);
  painter.fillPath(path, options_.backColor.value_or(QColor(Qt::transparent)));
  if (options_.borderColor) {
    painter.setPen(QPen(*options_.borderColor, 1));
    painter.drawPath(path);
  }
  const QIcon shown =
      options_.icon.isNull() && !options_.svg.isEmpty() ? QIcon(options_.svg) : options_.icon;
  if (!shown.isNull()) {
    QPixmap pixmap = shown.pixmap(20, 20);
    QPainter tint(&pixmap);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(pixmap.rect(), iconColor_);
    tint.end();
    painter.drawPixmap(QPointF(box.center().x() - 10, box.center().y() - 10), pixmap);
  }
}

BodyWrap::BodyWrap(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("zymBodyWrap"));
  setAutoFillBackground(true);
  QPalette back = palette();
  back.setColor(QPalette::Window, zymtheme().colorMainBack);
  setPalette(back);
  child_->setParent(this);
}

void BodyWrap::resizeEvent(QResizeEvent* event) {
  const ControlOptions& theme = zymtheme();
  const int width = std::clamp(this->width(), static_cast<int>(theme.appMinWidth),
                               static_cast<int>(theme.appMaxWidth));
  child_->setGeometry((this->width() - width) / 2, 0, width, height());
  QWidget::resizeEvent(event);
}

ZymExpansionPanel::ZymExpansionPanel(QWidget* widgetTop, QWidget* widgetBottom, QColor backColor,
                                     QColor borderColor, QMargins margin,
                                     std::optional<QColor> widgetTopColor, QWidget* parent)
    : QWidget(parent),
      header_(new QWidget(this)),
      body_(new QWidget(this)),
      arrow_(new QLabel(this)),
      back_(backColor),
      border_(borderColor) {
  setObjectName(QStringLiteral("zymExpansionPanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(margin);
  column->setSpacing(0);
  header_->setObjectName(QStringLiteral("zymExpansionHeader"));
  header_->setMinimumHeight(36);
  header_->setCursor(Qt::PointingHandCursor);
  header_->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(10, 5, 5, 5);
  row->addWidget(widgetTop, 1);
  QPalette ink = arrow_->palette();
  ink.setColor(QPalette::WindowText, widgetTopColor.value_or(zymtheme().colorText));
  arrow_->setPalette(ink);
  row->addWidget(arrow_);
  header_->installEventFilter(this);
  column->addWidget(header_);
  body_->setObjectName(QStringLiteral("zymExpansionBody"));
  body_->setAttribute(Qt::WA_StyledBackground);
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(2, 0, 2, 2);
  bodyLayout->addWidget(widgetBottom);
  column->addWidget(body_);
  restyle();
}

void ZymExpansionPanel::toggle() {
  expanded_ = !expanded_;
  restyle();
}

bool ZymExpansionPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header_ && event->type() == QEvent::MouseButtonRelease) toggle();
  return QWidget::eventFilter(watched, event);
}

void ZymExpansionPanel::restyle() {
  const int radius = static_cast<int>(zymtheme().borderRadius);
  arrow_->setText(expanded_ ? QStringLiteral("▲") : QStringLiteral("▼"));
  const QString bottom = expanded_ ? QStringLiteral("0") : QString::number(radius);
  header_->setStyleSheet(
      QStringLiteral("QWidget#zymExpansionHeader{background:%1;border:2px solid %2;"
                     "border-top-left-radius:%3px;border-top-right-radius:%3px;"
                     "border-bottom-left-radius:%4px;border-bottom-right-radius:%4px;}")
          .arg(colorToCssRgba(back_), colorToCssRgba(border_))
          .arg(radius)
          .arg(bottom));
  body_->setStyleSheet(
      QStringLiteral("QWidget#zymExpansionBody{border:2px solid %1;border-top:none;"
                     "border-bottom-left-radius:%2px;border-bottom-right-radius:%2px;}")
          .arg(colorToCssRgba(border_))
          .arg(radius));
  body_->setVisible(expanded_);
}

}  // namespace zym
