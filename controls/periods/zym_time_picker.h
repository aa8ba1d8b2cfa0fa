#pragma once

#include <QLineEdit>
#include <QMargins>

#include <chrono>
#include <functional>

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

}  // namespace zym
