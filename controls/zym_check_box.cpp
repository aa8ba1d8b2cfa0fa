#include "controls/zym_check_box.h"

#include "controls/control_options.h"
#include "controls/zym_colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

namespace zym {

ZymCheckBox::ZymCheckBox(QString label, std::function<void(bool)> onPressed, bool value,
                         ZymCheckBoxOptions options, QWidget* parent)
    : QWidget(parent),
      onPressed_(std::move(onPressed)),
      options_(options),
      boxValue_(value),
      shown_(value) {
  const ControlOptions& theme = zymtheme();
  setFocusPolicy(Qt::StrongFocus);
  setCursor(options_.disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
  setAccessibleName(label);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(options_.margin);
  row->setSpacing(4);
  icon_ = new QLabel(this);
  icon_->setFixedWidth(24);
  icon_->setAlignment(Qt::AlignCenter);
  icon_->setStyleSheet(QStringLiteral("font-size:18px;color:%1;")
                           .arg(colorToCssRgba(options_.checkColor.value_or(theme.colorMainDark))));
  row->addWidget(icon_);
  label_ = new QLabel(this);
  label_->setWordWrap(true);
  label_->setStyleSheet(
      QStringLiteral("font-size:14px;color:%1;").arg(colorToCssRgba(theme.colorText)));
  // At most two lines; a longer text ends with an ellipsis.
  const QFontMetrics metrics(label_->font());
  label_->setMaximumHeight(metrics.lineSpacing() * 2);
  label_->setText(label);
  label_->setToolTip(label);
  row->addWidget(label_, 1);
  setFixedHeight(options_.height + options_.margin.top() + options_.margin.bottom());
  if (options_.width) setFixedWidth(*options_.width);
  draw();
}

void ZymCheckBox::draw() {
  if (options_.radio) {
    icon_->setText(shown_ ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"));
  } else {
    icon_->setText(shown_ ? QStringLiteral("\u2611") : QStringLiteral("\u2610"));
  }
}

void ZymCheckBox::refresh() {
  shown_ = boxValue_;
  draw();
}

void ZymCheckBox::tap() {
  if (options_.disabled) return;
  if (options_.radio) {
    if (onPressed_) onPressed_(boxValue_);
    return;
  }
  boxValue_ = !boxValue_;
  if (options_.toggleInside) refresh();
  if (onPressed_) onPressed_(boxValue_);
}

void ZymCheckBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void ZymCheckBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
    tap();
    return;
  }
  QWidget::keyPressEvent(event);
}

ZymTextInput::ZymTextInput(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  const ControlOptions& theme = zymtheme();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(options_.margin);
  row->setSpacing(0);
  field_ = new QLineEdit(this);
  field_->setText(options_.value);
  field_->setAlignment(options_.textAlign);
  field_->setPlaceholderText(options_.label ? options_.label->toUpper() : QString());
  field_->setStyleSheet(
      QStringLiteral("QLineEdit{background:%1;color:white;font-size:%2px;border:1px solid white;"
                     "border-radius:%3px;padding:0 10px;}")
          .arg(colorToCssRgba(theme.colorSecondary))
          .arg(options_.fontSize)
          .arg(options_.borderRadius));
  row->addWidget(field_, 1);
  clear_ = new QToolButton(this);
  clear_->setAutoRaise(true);
  clear_->setText(QStringLiteral("\u2715"));
  clear_->setAccessibleName(QStringLiteral("clear"));
  clear_->setStyleSheet(QStringLiteral("color:%1;").arg(colorToCssRgba(theme.colorTertiary)));
  row->addWidget(clear_);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (options_.onChanged) options_.onChanged(text);
  });
  // Clearing an empty field reports nothing: the text did not change.
  connect(clear_, &QToolButton::clicked, field_, &QLineEdit::clear);
}

}  // namespace zym
