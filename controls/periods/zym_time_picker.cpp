#include "controls/periods/zym_time_picker.h"

#include "controls/control_options.h"
#include "controls/zym_user_date.h"

#include <QRegularExpression>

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

}  // namespace zym
