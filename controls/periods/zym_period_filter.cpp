#include "controls/periods/zym_period_filter.h"

#include "controls/control_options.h"
#include "controls/periods/zym_date_picker.h"
#include "controls/periods/zym_time_picker.h"
#include "controls/zym_check_box.h"
#include "controls/zym_user_date.h"
#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/controllers/zym_controller_filter.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "platform/routing/dialog_service.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zym {

using datetime::DateTime;
namespace pc = period_calendar;

namespace {

QString language() { return l10n::AppLanguage::language().value(); }

// The draft's day at the holder's hour and minute.
DateTime atTimeOf(const DateTime& day, const DateTime& holder) {
  const auto d = day.toLocal().fields();
  const auto t = holder.toLocal().fields();
  return DateTime::local(d.year, d.month, d.day, t.hour, t.minute);
}

void setOpacity(QWidget* widget, double opacity) {
  auto* effect = new QGraphicsOpacityEffect(widget);
  effect->setOpacity(opacity);
  widget->setGraphicsEffect(effect);  // replaces (and deletes) the previous effect
}

ZymPeriod clonePeriod(const ZymPeriod& period) {
  ZymPeriod out;
  out.beginDate = period.beginDate;
  out.endDate = period.endDate;
  out.type = period.type;
  return out;
}

}  // namespace

ZymPeriodFilterContent::ZymPeriodFilterContent(ZymPeriodFilterContentOptions options,
                                               QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  target_ = options_.period;
  if (!target_ && options_.controller != nullptr) {
    target_ = options_.controller->controllerFilter().period();
  }
  if (!target_) target_ = std::make_shared<ZymPeriod>();
  draft_ = clonePeriod(*target_);
  type_ =
      target_->type == ZymPeriodType::custom ? ZymPeriodType::custom : target_->_detectPeriodType();
  draft_.type = type_;
  timeFlag_ = options_.timeEnabled;
  beginTimeHolder_ = draft_.beginDate;
  endTimeHolder_ = draft_.endDate;
  commitStep_ = std::make_shared<const std::function<void()>>([this] { commitDraft(); });

  const ControlOptions& theme = zymtheme();
  const auto& tr = l10n::AppLanguage::current();
  setMaximumWidth(360);
  auto* column = new QVBoxLayout(this);

  auto* nav = new QHBoxLayout;
  nav->setContentsMargins(0, 5, 0, 5);
  auto* minusButton = new QToolButton(this);
  minusButton->setText(QStringLiteral("\u2212"));
  minusButton->setAccessibleName(QStringLiteral("remove"));
  minusButton->setFixedSize(44, 44);
  connect(minusButton, &QToolButton::clicked, this, &ZymPeriodFilterContent::minus);
  box_ = new QLabel(this);
  box_->setAlignment(Qt::AlignCenter);
  box_->setFixedHeight(44);
  box_->setCursor(Qt::PointingHandCursor);
  box_->setStyleSheet(
      QStringLiteral("background:%1;border:2px solid %2;border-radius:%3px;color:white;")
          .arg(theme.colorSecondary.name(), theme.colorMain.name())
          .arg(theme.borderRadius));
  box_->installEventFilter(this);
  auto* plusButton = new QToolButton(this);
  plusButton->setText(QStringLiteral("+"));
  plusButton->setAccessibleName(QStringLiteral("add"));
  plusButton->setFixedSize(44, 44);
  connect(plusButton, &QToolButton::clicked, this, &ZymPeriodFilterContent::plus);
  nav->addWidget(minusButton);
  nav->addWidget(box_, 1);
  nav->addWidget(plusButton);
  column->addLayout(nav);

  kinds_ = new QWidget(this);
  new QGridLayout(kinds_);
  column->addWidget(kinds_);

  auto* range = new QHBoxLayout;
  rangeColumn_ = new QWidget(this);
  new QVBoxLayout(rangeColumn_);
  timeColumn_ = new QWidget(this);
  new QVBoxLayout(timeColumn_);
  range->addWidget(rangeColumn_);
  range->addWidget(timeColumn_);
  column->addLayout(range);

  const auto dateField = [this](bool begin) {
    auto* field = new QLineEdit(this);
    field->setPlaceholderText(ZymUserDate::instance.dateHint());
    connect(field, &QLineEdit::editingFinished, this, [this, field, begin] {
      if (isRange()) return;
      const auto date = ZymUserDate::instance.tryParseDate(field->text());
      if (!date) {
        rebuild();  // restores the text
        return;
      }
      if (begin) {
        pickBeginDate(*date);
      } else {
        pickEndDate(*date);
      }
    });
    field->installEventFilter(this);
    return field;
  };
  beginDate_ = dateField(true);
  endDate_ = dateField(false);
  const auto timeField = [this](bool begin) {
    const DateTime& holder = begin ? beginTimeHolder_ : endTimeHolder_;
    const auto f = holder.toLocal().fields();
    return new ZymTimePicker(
        std::chrono::minutes(f.hour * 60 + f.minute),
        [this, begin](std::chrono::minutes time) {
          const auto at = DateTime::local(1970, 1, 1, static_cast<int>(time.count() / 60),
                                          static_cast<int>(time.count() % 60));
          if (begin) {
            setBeginTime(at);
          } else {
            setEndTime(at);
          }
        },
        true, this);
  };
  beginTime_ = timeField(true);
  endTime_ = timeField(false);
  Q_UNUSED(tr);
  rebuild();
}

ZymPeriodFilterContent::~ZymPeriodFilterContent() {
  if (unregister_) unregister_();
}

bool ZymPeriodFilterContent::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show ||
      event->type() == ZymPopUp::attachedEventType()) {
    registerInPopUp();
  }
  return QWidget::event(event);
}

// A tap on the period box or, for the range kinds, on a date field opens the range calendar.
bool ZymPeriodFilterContent::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && isRange() &&
      (watched == box_ || watched == beginDate_ || watched == endDate_)) {
    (void)pickPeriodAndConfirm();
    return true;
  }
  // The unit kinds pick a day in the date dialog; the unit around it follows.
  if (event->type() == QEvent::MouseButtonRelease && watched == box_) {
    QPointer<ZymPeriodFilterContent> self(this);
    const ZymDatePicker picker({.initialDate = draft_.beginDate});
    (void)picker.showPopup(draft_.beginDate, [self](const DateTime& date) {
      if (!self) return;
      self->draft_.beginDate = date;
      self->rebuild();
    });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ZymPeriodFilterContent::registerInPopUp() {
  if (unregister_) unregister_();
  unregister_ = ZymPopUp::registerBeforeConfirm(this, commitStep_);
}

bool ZymPeriodFilterContent::isRange() const {
  return type_ == ZymPeriodType::period || type_ == ZymPeriodType::periodWidthTime;
}

void ZymPeriodFilterContent::rebuild() {
  switch (type_) {
    case ZymPeriodType::year:
      draft_.setToYear(draft_.beginDate);
      break;
    case ZymPeriodType::quarter:
      draft_.setToQuarter(draft_.beginDate);
      break;
    case ZymPeriodType::month:
      draft_.setToMonth(draft_.beginDate);
      break;
    case ZymPeriodType::week:
      draft_.setToWeek(draft_.beginDate);
      break;
    case ZymPeriodType::day:
      draft_.setToDay(draft_.beginDate);
      break;
    case ZymPeriodType::period:
      draft_.setToPeriod(draft_);
      break;
    case ZymPeriodType::periodWidthTime:
    case ZymPeriodType::custom:
      break;
  }
  box_->setText(draft_.dateTextWithoutTime(language()));

  const auto& tr = l10n::AppLanguage::current();
  auto* grid = static_cast<QGridLayout*>(kinds_->layout());
  while (QLayoutItem* item = grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const struct {
    QString label;
    ZymPeriodType kind;
  } kinds[] = {{tr.controls_year(), ZymPeriodType::year},
               {tr.controls_quarter(), ZymPeriodType::quarter},
               {tr.controls_month(), ZymPeriodType::month},
               {tr.controls_week(), ZymPeriodType::week},
               {tr.controls_day(), ZymPeriodType::day}};
  int index = 0;
  for (const auto& kind : kinds) {
    const ZymPeriodType value = kind.kind;
    auto* box = new ZymCheckBox(kind.label, [this, value](bool) { chooseType(value); },
                                type_ == value, {.margin = QMargins(), .radio = true});
    box->setObjectName(QStringLiteral("kind_%1").arg(static_cast<int>(value)));
    grid->addWidget(box, index / 2, index % 2);
    ++index;
  }
  auto* todayButton = new QPushButton(tr.controls_today());
  todayButton->setStyleSheet(QStringLiteral("background:black;color:white;border-radius:10px;"));
  connect(todayButton, &QPushButton::clicked, this, &ZymPeriodFilterContent::today);
  grid->addWidget(todayButton, 2, 1);

  const auto refill = [](QWidget* host, const std::vector<QWidget*>& items) {
    auto* layout = host->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (auto* w = item->widget(); w != nullptr && w->inherits("zym::ZymCheckBox")) delete w;
      delete item;
    }
    for (QWidget* w : items) layout->addWidget(w);
  };
  auto* periodBox =
      new ZymCheckBox(tr.controls_period(), [this](bool) { (void)pickPeriodAndConfirm(); },
                      isRange(), {.margin = QMargins(), .radio = true});
  refill(rangeColumn_, {periodBox, beginDate_, endDate_});
  beginDate_->setText(ZymUserDate::instance.formatDate(draft_.beginDate));
  endDate_->setText(ZymUserDate::instance.formatDate(draft_.endDate));
  beginDate_->setReadOnly(isRange());
  endDate_->setReadOnly(isRange());
  setOpacity(beginDate_, isRange() ? 1.0 : 0.3);
  setOpacity(endDate_, isRange() ? 1.0 : 0.3);

  auto* timeBox = new ZymCheckBox(tr.controls_time(),
                                  [this](bool) {
                                    if (isRange()) setTimeFlag(!timeFlag_);
                                  },
                                  timeFlag_, {.margin = QMargins(), .radio = true});
  refill(timeColumn_, {timeBox, beginTime_, endTime_});
  setOpacity(timeColumn_, isRange() ? 1.0 : 0.3);
  const auto minutesOf = [](const DateTime& holder) {
    const auto f = holder.toLocal().fields();
    return std::chrono::minutes(f.hour * 60 + f.minute);
  };
  beginTime_->setInitialTime(minutesOf(beginTimeHolder_));
  endTime_->setInitialTime(minutesOf(endTimeHolder_));
  const double timeOpacity = isRange() && !timeFlag_ ? 0.3 : 1.0;
  setOpacity(beginTime_, timeOpacity);
  setOpacity(endTime_, timeOpacity);
}

void ZymPeriodFilterContent::chooseType(ZymPeriodType type) {
  type_ = type;
  draft_.type = type;
  rebuild();
}

void ZymPeriodFilterContent::minus() {
  draft_.minus(type_);
  rebuild();
}

void ZymPeriodFilterContent::plus() {
  draft_.plus(type_);
  rebuild();
}

void ZymPeriodFilterContent::today() {
  draft_.setToDay(DateTime::now());
  rebuild();
}

void ZymPeriodFilterContent::pickBeginDate(const DateTime& date) {
  if (date.isAfter(draft_.endDate)) {
    draft_.beginDate = draft_.endDate;
    draft_.endDate = date;
  } else {
    draft_.beginDate = date;
  }
  draft_.setToPeriod(draft_);
  rebuild();
}

void ZymPeriodFilterContent::pickEndDate(const DateTime& date) {
  if (date.isBefore(draft_.beginDate)) {
    draft_.endDate = draft_.beginDate;
    draft_.beginDate = date;
  } else {
    draft_.endDate = date;
  }
  draft_.setToPeriod(draft_);
  rebuild();
}

void ZymPeriodFilterContent::setTimeFlag(bool enabled) {
  if (!isRange()) return;
  if (enabled) {
    draft_.beginDate = atTimeOf(draft_.beginDate, beginTimeHolder_);
    draft_.endDate = atTimeOf(draft_.endDate, endTimeHolder_);
    type_ = ZymPeriodType::periodWidthTime;
  } else {
    draft_.beginDate = pc::startOfDay(draft_.beginDate);
    draft_.endDate = pc::startOfDay(draft_.endDate);
    type_ = ZymPeriodType::period;
  }
  draft_.type = type_;
  timeFlag_ = enabled;
  rebuild();
}

void ZymPeriodFilterContent::setBeginTime(const DateTime& time) {
  beginTimeHolder_ = atTimeOf(beginTimeHolder_, time);
  // An edited time counts when times are on: confirming right after keeps it.
  if (timeFlag_ && type_ == ZymPeriodType::periodWidthTime) {
    draft_.beginDate = atTimeOf(draft_.beginDate, beginTimeHolder_);
  }
  rebuild();
}

void ZymPeriodFilterContent::setEndTime(const DateTime& time) {
  endTimeHolder_ = atTimeOf(endTimeHolder_, time);
  if (timeFlag_ && type_ == ZymPeriodType::periodWidthTime) {
    draft_.endDate = atTimeOf(draft_.endDate, endTimeHolder_);
  }
  rebuild();
}

void ZymPeriodFilterContent::applyPickedRange(const ZymDateTimePeriod& range) {
  if (timeFlag_) {
    draft_.beginDate = atTimeOf(range.begin(), beginTimeHolder_);
    draft_.endDate = atTimeOf(range.end(), endTimeHolder_);
    if (draft_.endDate.isBefore(draft_.beginDate)) draft_.endDate = draft_.endDate.addDays(1);
    type_ = ZymPeriodType::periodWidthTime;
  } else {
    draft_.beginDate = range.begin();
    draft_.endDate = range.end();
    type_ = ZymPeriodType::period;
    draft_.setToPeriod(draft_);
  }
  draft_.type = type_;
  rebuild();
  ZymPopUp::confirmOf(this);
}

QCoro::Task<> ZymPeriodFilterContent::pickPeriodAndConfirm() {
  if (!options_.rangePicker) co_return;
  const DateTime now = DateTime::now();
  const DateTime first = now.addSeconds(-630720000);
  const DateTime last = now.addSeconds(630720000);
  const auto clamp = [&](const DateTime& d) { return std::clamp(d, first, last); };
  const DateTime begin = clamp(draft_.beginDate);
  DateTime end = clamp(draft_.endDate);
  if (end.isBefore(begin)) end = begin;
  QPointer<ZymPeriodFilterContent> self(this);
  ZymDateTimePeriod initial(begin, end);
  auto task = options_.rangePicker(initial, first, last);
  const std::optional<ZymDateTimePeriod> picked = co_await std::move(task);
  if (!picked || !self) co_return;
  applyPickedRange(*picked);
}

void ZymPeriodFilterContent::commitDraft() {
  *target_ = clonePeriod(draft_);
  if (options_.controller != nullptr) {
    options_.controller->controllerFilter().setPeriodTimeEnabled(timeFlag_);
  }
  if (options_.onSelect) options_.onSelect(draft_);
}

ZymPeriodFilter::ZymPeriodFilter(ZymBaseController* controller, QString label,
                                 ZymRangePicker rangePicker, QWidget* parent)
    : QWidget(parent), controller_(controller), rangePicker_(std::move(rangePicker)) {
  period_ = controller_->controllerFilter().period();
  display_.beginDate = period_->beginDate;
  display_.endDate = period_->endDate;
  const ControlOptions& theme = zymtheme();
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(5, 5, 5, 5);
  auto* caption = new QLabel(label, this);
  caption->setAlignment(Qt::AlignCenter);
  caption->setStyleSheet(
      QStringLiteral("font-size:12pt;color:%1;").arg(theme.colorMainDark.name()));
  value_ = new QLabel(this);
  value_->setAlignment(Qt::AlignCenter);
  value_->setStyleSheet(QStringLiteral("font-size:14pt;color:black;border-bottom:1px solid %1;")
                            .arg(theme.colorMain.name()));
  column->addWidget(caption);
  column->addWidget(value_);
  redraw();
}

QString ZymPeriodFilter::valueText() const { return value_->text(); }

void ZymPeriodFilter::redraw() { value_->setText(display_.dateTextWithTime(language())); }

ZymPopUp* ZymPeriodFilter::buildPopUp() {
  QPointer<ZymPeriodFilter> self(this);
  ZymPopUpOptions options;
  options.title = l10n::AppLanguage::current().controls_select_period();
  options.height = 400;
  options.contentTop = new ZymPeriodFilterContent(
      {.controller = controller_,
       .timeEnabled = controller_->controllerFilter().periodTimeEnabled(),
       .onSelect =
           [self](const ZymPeriod& period) {
             if (self) self->display_ = clonePeriod(period);
           },
       .rangePicker = rangePicker_});
  options.onConfirm = [self] {
    if (!self) return;
    self->period_->beginDate = self->display_.beginDate;
    self->period_->endDate = self->display_.endDate;
    self->redraw();
    (void)self->controller_->refreshData();
  };
  auto* popUp = new ZymPopUp(std::move(options), this);
  popUp->setWindowFlag(Qt::Dialog);
  return popUp;
}

QCoro::Task<> ZymPeriodFilter::open() {
  QPointer<ZymPeriodFilter> self(this);
  ZymPopUp* popUp = buildPopUp();
  const routing::DialogService dialogs;
  co_await dialogs.showForResult(popUp);
  if (self) self->redraw();
}

void ZymPeriodFilter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) (void)open();
}

}  // namespace zym
