#pragma once

#include "controls/periods/zym_typed_period.h"
#include "controls/zym_pop_up.h"
#include "data_framework/records/zym_period.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zym {

class ZymBaseController;
class ZymCheckBox;
class ZymTimePicker;

// The range calendar the filter opens: the initial range and the limits; no value when the
// user dismissed it.
using ZymRangePicker = std::function<QCoro::Task<std::optional<ZymDateTimePeriod>>(
    ZymDateTimePeriod initial, datetime::DateTime first, datetime::DateTime last)>;

struct ZymPeriodFilterContentOptions final {
  ZymBaseController* controller = nullptr;
  bool timeEnabled = false;
  std::function<void(const ZymPeriod&)> onSelect = {};
  // None: the controller filter's period.
  std::shared_ptr<ZymPeriod> period = nullptr;
  ZymRangePicker rangePicker = {};
};

// The period editor placed in a ZymPopUp: a unit (year ... day) stepped with minus and plus,
// or a free range of days with optional times. Edits a working copy; the pop-up's
// confirmation copies it into the target period and the controller filter's time flag.
class ZymPeriodFilterContent final : public QWidget {
  Q_OBJECT

 public:
  explicit ZymPeriodFilterContent(ZymPeriodFilterContentOptions options, QWidget* parent = nullptr);
  ~ZymPeriodFilterContent() override;

  [[nodiscard]] ZymPeriodType type() const { return type_; }
  [[nodiscard]] const ZymPeriod& draft() const { return draft_; }
  [[nodiscard]] bool timeEnabled() const { return timeFlag_; }

  // The controls' actions, also used by the tests.
  void chooseType(ZymPeriodType type);
  void minus();
  void plus();
  void today();
  // The dimmed date fields of the unit kinds.
  void pickBeginDate(const datetime::DateTime& date);
  void pickEndDate(const datetime::DateTime& date);
  void setTimeFlag(bool enabled);
  // A time reported by a time field: the hour and minute of the date-time.
  void setBeginTime(const datetime::DateTime& time);
  void setEndTime(const datetime::DateTime& time);
  // A range returned by the range calendar; confirms the enclosing pop-up.
  void applyPickedRange(const ZymDateTimePeriod& range);
  QCoro::Task<> pickPeriodAndConfirm();

  [[nodiscard]] QLabel* periodBox() const { return box_; }
  [[nodiscard]] ZymTimePicker* beginTimeField() const { return beginTime_; }
  [[nodiscard]] ZymTimePicker* endTimeField() const { return endTime_; }
  [[nodiscard]] QLineEdit* beginDateField() const { return beginDate_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void registerInPopUp();
  void commitDraft();
  void rebuild();
  [[nodiscard]] bool isRange() const;

  ZymPeriodFilterContentOptions options_;
  std::shared_ptr<ZymPeriod> target_;
  ZymPeriod draft_;
  ZymPeriodType type_ = ZymPeriodType::year;
  bool timeFlag_ = false;
  datetime::DateTime beginTimeHolder_;
  datetime::DateTime endTimeHolder_;
  ZymBeforeConfirmCheck commitStep_;
  std::function<void()> unregister_ = {};

  QLabel* box_ = nullptr;
  QWidget* kinds_ = nullptr;
  QWidget* rangeColumn_ = nullptr;
  QWidget* timeColumn_ = nullptr;
  QLineEdit* beginDate_ = nullptr;
  QLineEdit* endDate_ = nullptr;
  ZymTimePicker* beginTime_ = nullptr;
  ZymTimePicker* endTime_ = nullptr;
};

// The toolbar button of list screens: the controller's period as text; a tap opens the
// period editor in a pop-up and, when confirmed, writes the period and refreshes the list.
class ZymPeriodFilter final : public QWidget {
  Q_OBJECT

 public:
  ZymPeriodFilter(ZymBaseController* controller, QString label, ZymRangePicker rangePicker,
                  QWidget* parent = nullptr);

  [[nodiscard]] QString valueText() const;
  // The pop-up a tap opens, not shown; `open` shows it and waits for it to close.
  [[nodiscard]] ZymPopUp* buildPopUp();
  QCoro::Task<> open();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void redraw();

  ZymBaseController* controller_;
  ZymRangePicker rangePicker_;
  std::shared_ptr<ZymPeriod> period_;
  ZymPeriod display_;
  QLabel* value_ = nullptr;
};

}  // namespace zym
