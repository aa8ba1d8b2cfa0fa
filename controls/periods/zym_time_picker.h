#pragma once

#include "platform/datetime/date_time.h"

#include <QLineEdit>
#include <QMargins>

#include <chrono>
#include <functional>
#include <optional>

namespace zym {

// A time of day edited in place: h:mm, hh:mm or hhmm, committed on Enter or when the
// focus leaves. Text that is not a time stays as typed and changes nothing.
class ZymTimePicker final : public QLineEdit {
  Q_OBJECT

 public:
  ZymTimePicker(std::chrono::minutes initialTime,
                std::function<void(std::chrono::minutes)> onTimeChanged, bool compact = true,
                QWidget* parent = nullptr);

  [[nodiscard]] std::chrono::minutes currentTime() const { return current_; }
  [[nodiscard]] bool isDirty() const { return dirty_; }
  // A new time from the parent; the text follows unless the user is typing in the field.
  void setInitialTime(std::chrono::minutes time);
  void commitInline();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void formatInline();

  std::function<void(std::chrono::minutes)> onTimeChanged_;
  std::chrono::minutes current_;
  bool dirty_ = false;
  bool writing_ = false;
};

// The body of the time dialog: one field masked "##:##". Every change publishes the day
// (`date`, else today) at the typed hours and minutes, reduced modulo 24 and 60.
class TimePickerContent final : public QWidget {
  Q_OBJECT

 public:
  TimePickerContent(const datetime::DateTime& initialTime, std::optional<datetime::DateTime> date,
                    std::function<void(const datetime::DateTime&)> onTimeChanged,
                    QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* field() const { return field_; }
  [[nodiscard]] const datetime::DateTime& published() const { return published_; }

 private:
  void textChanged(const QString& text);

  std::optional<datetime::DateTime> date_;
  std::function<void(const datetime::DateTime&)> onTimeChanged_;
  QLineEdit* field_ = nullptr;
  datetime::DateTime published_;
};

}  // namespace zym
