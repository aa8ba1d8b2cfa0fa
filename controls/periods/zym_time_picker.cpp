#include "controls/periods/zym_time_picker.h"

#include "controls/control_options.h"
#include "controls/zym_user_date.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace zym {

ZymTimePicker::ZymTimePicker(std::chrono::minutes initialTime,
                             std::function<void(std::chrono::minutes)> onTimeChanged, bool compact,
                             QWidget* parent)
    : QLineEdit(parent), onTimeChanged_(std::move(onTimeChanged)), current_(initialTime) {
  setAlignment(Qt::AlignCenter);
  setFixedWidth(92);
  if (!compact) setMinimumHeight(48);
  connect(this, &QLineEdit::textEdited, this, [this] { dirty_ = true; });
  connect(this, &QLineEdit::returnPressed, this, [this] {
    commitInline();
    clearFocus();
  });
  formatInline();
}

void ZymTimePicker::formatInline() {
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(current_).count();
  const auto minutes = current_.count() % 60;
  writing_ = true;
  setText(ZymUserDate::instance.formatTime(datetime::DateTime::local(
      1970, 1, 1, static_cast<int>(hours % 24), static_cast<int>(minutes))));
  writing_ = false;
}

void ZymTimePicker::setInitialTime(std::chrono::minutes time) {
  if (time == current_) return;
  current_ = time;
  if (hasFocus()) return;
  dirty_ = false;
  formatInline();
}

void ZymTimePicker::commitInline() {
  if (!dirty_) return;
  QString text = this->text().trimmed();
  static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
  if (fourDigits.match(text).hasMatch()) text.insert(2, QChar(':'));
  const auto time = ZymUserDate::instance.tryParseTime(text);
  if (!time) return;
  const auto f = time->fields();
  dirty_ = false;
  current_ = std::chrono::minutes(f.hour * 60 + f.minute);
  formatInline();
  setCursorPosition(static_cast<int>(this->text().size()));
  if (onTimeChanged_) onTimeChanged_(current_);
}

void ZymTimePicker::focusOutEvent(QFocusEvent* event) {
  commitInline();
  QLineEdit::focusOutEvent(event);
}

TimePickerContent::TimePickerContent(const datetime::DateTime& initialTime,
                                     std::optional<datetime::DateTime> date,
                                     std::function<void(const datetime::DateTime&)> onTimeChanged,
                                     QWidget* parent)
    : QWidget(parent),
      date_(date),
      onTimeChanged_(std::move(onTimeChanged)),
      published_(initialTime) {
  auto* column = new QVBoxLayout(this);
  field_ = new QLineEdit(this);
  field_->setFixedSize(120, 40);
  field_->setAlignment(Qt::AlignCenter);
  field_->setStyleSheet(
      QStringLiteral("font-size:24px;color:%1;").arg(zymtheme().colorText.name()));
  column->addWidget(field_, 0, Qt::AlignHCenter);
  connect(field_, &QLineEdit::textChanged, this, &TimePickerContent::textChanged);
  connect(field_, &QLineEdit::returnPressed, field_, [this] { field_->clearFocus(); });
  // The first text reaches the listener: the initial time is published for the day.
  field_->setText(ZymUserDate::instance.formatTime(initialTime));
}

void TimePickerContent::textChanged(const QString& text) {
  const QStringList parts = text.split(QChar(':'));
  if (parts.size() < 2) return;
  bool ok = false;
  int hours = parts[0].trimmed().toInt(&ok);
  if (!ok) hours = 0;
  int minutes = parts[1].trimmed().toInt(&ok);
  if (!ok) minutes = 0;
  hours = ((hours % 24) + 24) % 24;
  minutes = ((minutes % 60) + 60) % 60;
  const auto day = date_.value_or(datetime::DateTime::now()).toLocal().fields();
  published_ = datetime::DateTime::local(day.year, day.month, day.day, hours, minutes);
  if (onTimeChanged_) onTimeChanged_(published_);
}

}  // namespace zym
