#pragma once

#include "controls/zym_pop_up.h"
#include "platform/datetime/date_time.h"

#include <QMargins>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;

namespace zym {

// The calendar of the date dialog: the last date defaults to two years ahead, or to the
// selected date when that lies further; the first to the calendar's earliest day.
class ZymCalendarDatePicker final : public QWidget {
  Q_OBJECT

 public:
  ZymCalendarDatePicker(const datetime::DateTime& initialDate,
                        std::optional<datetime::DateTime> firstDate,
                        std::optional<datetime::DateTime> lastDate,
                        std::function<void(const datetime::DateTime&)> onDateChanged,
                        QWidget* parent = nullptr);

  // Moves the selection to the date without reporting it.
  void setState(const datetime::DateTime& date);
  [[nodiscard]] QCalendarWidget* calendar() const { return calendar_; }
  [[nodiscard]] QDate selectedDate() const;

 private:
  QCalendarWidget* calendar_ = nullptr;
  bool moving_ = false;
};

// The body of the date dialog: a text field masked "##.##.####" above the calendar, kept
// in step. A complete valid date typed moves the calendar; a picked day rewrites the text.
class DatePickerContent final : public QWidget {
  Q_OBJECT

 public:
  DatePickerContent(const datetime::DateTime& initialDate,
                    std::optional<datetime::DateTime> firstDate,
                    std::optional<datetime::DateTime> lastDate,
                    std::function<void(const datetime::DateTime&)> onDateChanged,
                    QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* field() const { return field_; }
  [[nodiscard]] ZymCalendarDatePicker* calendarPicker() const { return calendar_; }
  [[nodiscard]] const datetime::DateTime& selectedDate() const { return selected_; }

 private:
  void textChanged(const QString& text);
  void picked(const datetime::DateTime& date);

  std::function<void(const datetime::DateTime&)> onDateChanged_ = {};
  QLineEdit* field_ = nullptr;
  ZymCalendarDatePicker* calendar_ = nullptr;
  datetime::DateTime selected_;
  QString lastText_;
  bool suppress_ = false;
};

struct ZymDatePickerOptions final {
  QString label = {};
  QMargins margin = QMargins(5, 5, 5, 5);
  datetime::DateTime initialDate = {};
  std::optional<datetime::DateTime> firstDate = std::nullopt;
  std::optional<datetime::DateTime> lastDate = std::nullopt;
  bool hideLabel = false;
  std::function<void(const datetime::DateTime&)> onDateSelected = {};
};

// A small date field (label, dd.MM.yy) that opens the date dialog when tapped.
class ZymDatePicker final : public QWidget {
  Q_OBJECT

 public:
  explicit ZymDatePicker(ZymDatePickerOptions options, QWidget* parent = nullptr);

  [[nodiscard]] const datetime::DateTime& currentDate() const { return current_; }
  [[nodiscard]] QString shownText() const;

  // The date dialog for `date`, not shown: confirming calls onClose with the date shown.
  // A date before 1800 (an unset one) starts the dialog at the picker's initialDate.
  [[nodiscard]] ZymPopUp* buildPopup(const datetime::DateTime& date,
                                     std::function<void(const datetime::DateTime&)> onClose,
                                     QWidget* parent = nullptr) const;
  QCoro::Task<> showPopup(const datetime::DateTime& date,
                          std::function<void(const datetime::DateTime&)> onClose) const;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ZymDatePickerOptions options_;
  datetime::DateTime current_;
  QLabel* value_ = nullptr;
};

}  // namespace zym
