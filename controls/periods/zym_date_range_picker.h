#pragma once

#include "controls/periods/zym_period_filter.h"
#include "controls/periods/zym_typed_period.h"
#include "platform/routing/overlay_host.h"
#include "platform/routing/result_dialog.h"

#include <QCoroTask>

#include <optional>

class QCalendarWidget;
class QPushButton;

namespace zym {

// The range dialog: two calendars (first and last day) within the limits, save and cancel.
// Finishes with a ZymDateTimePeriod of the two days (local midnight), or nothing.
class ZymDateRangeDialog final : public routing::ResultDialog {
  Q_OBJECT

 public:
  ZymDateRangeDialog(const ZymDateTimePeriod& initialDateRange, const datetime::DateTime& firstDate,
                     const datetime::DateTime& lastDate, bool barrierDismissible = true,
                     QWidget* parent = nullptr);

  [[nodiscard]] QCalendarWidget* firstCalendar() const { return first_; }
  [[nodiscard]] QCalendarWidget* lastCalendar() const { return last_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  // The chosen range; the days swapped when the last is before the first.
  [[nodiscard]] ZymDateTimePeriod chosen() const;

 public slots:
  void reject() override;

 private:
  QCalendarWidget* first_ = nullptr;
  QCalendarWidget* last_ = nullptr;
  QPushButton* save_ = nullptr;
  bool barrierDismissible_;
};

[[nodiscard]] QCoro::Task<std::optional<ZymDateTimePeriod>> showZymDateRangePicker(
    ZymDateTimePeriod initialDateRange, datetime::DateTime firstDate, datetime::DateTime lastDate,
    bool barrierDismissible = true, routing::OverlayHost host = routing::activeNavigatorHost());

// showZymDateRangePicker as the period filter's range picker.
[[nodiscard]] ZymRangePicker zymDateRangePicker();

}  // namespace zym
