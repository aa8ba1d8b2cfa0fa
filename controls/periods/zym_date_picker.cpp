#include "controls/periods/zym_date_picker.h"

#include "controls/control_options.h"
#include "controls/zym_user_date.h"
#include "platform/routing/dialog_service.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace zym {

using datetime::DateTime;

namespace {

QDate toDate(const DateTime& date) {
  const auto f = date.toLocal().fields();
  return QDate(f.year, f.month, f.day);
}

DateTime fromDate(QDate date) { return DateTime::local(date.year(), date.month(), date.day()); }

}  // namespace

ZymCalendarDatePicker::ZymCalendarDatePicker(const DateTime& initialDate,
                                             std::optional<DateTime> firstDate,
                                             std::optional<DateTime> lastDate,
                                             std::function<void(const DateTime&)> onDateChanged,
                                             QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  calendar_ = new QCalendarWidget(this);
  calendar_->setFixedSize(300, 250);
  calendar_->setGridVisible(false);
  const DateTime twoYears = DateTime::now().addSeconds(63072000);
  const DateTime defaultLast = initialDate.isBefore(twoYears) ? twoYears : initialDate;
  // Qt's calendar has no year 0: its earliest day stands for "no limit".
  calendar_->setMinimumDate(firstDate ? toDate(*firstDate) : QDate(1, 1, 1));
  calendar_->setMaximumDate(toDate(lastDate.value_or(defaultLast)));
  calendar_->setSelectedDate(toDate(initialDate));
  layout->addWidget(calendar_);
  connect(calendar_, &QCalendarWidget::clicked, this,
          [this, onDateChanged = std::move(onDateChanged)](QDate date) {
            if (!moving_ && onDateChanged) onDateChanged(fromDate(date));
          });
}

void ZymCalendarDatePicker::setState(const DateTime& date) {
  moving_ = true;
  calendar_->setSelectedDate(toDate(date));
  moving_ = false;
}

QDate ZymCalendarDatePicker::selectedDate() const { return calendar_->selectedDate(); }

DatePickerContent::DatePickerContent(const DateTime& initialDate, std::optional<DateTime> firstDate,
                                     std::optional<DateTime> lastDate,
                                     std::function<void(const DateTime&)> onDateChanged,
                                     QWidget* parent)
    : QWidget(parent), onDateChanged_(std::move(onDateChanged)), selected_(initialDate) {
  const ControlOptions& theme = zymtheme();
  auto* column = new QVBoxLayout(this);
  column->setAlignment(Qt::AlignHCenter);
  field_ = new QLineEdit(this);
  field_->setFixedSize(150, 40);
  field_->setAlignment(Qt::AlignCenter);
  field_->setStyleSheet(
      QStringLiteral("QLineEdit{font-size:24px;color:%1;border:none;border-bottom:1px solid %2;}"
                     "QLineEdit:focus{border-bottom:1px solid %3;}")
          .arg(theme.colorText.name(), theme.colorMainDark.name(), theme.colorMainText.name()));
  suppress_ = true;
  field_->setInputMask(QStringLiteral("99.99.9999;_"));
  lastText_ = ZymUserDate::instance.formatDate(initialDate);
  field_->setText(lastText_);
  suppress_ = false;
  column->addWidget(field_, 0, Qt::AlignHCenter);
  calendar_ = new ZymCalendarDatePicker(
      initialDate, firstDate, lastDate, [this](const DateTime& date) { picked(date); }, this);
  column->addWidget(calendar_, 0, Qt::AlignHCenter);
  connect(field_, &QLineEdit::textChanged, this, &DatePickerContent::textChanged);
  connect(field_, &QLineEdit::returnPressed, field_, [this] { field_->clearFocus(); });
}

void DatePickerContent::textChanged(const QString& text) {
  if (suppress_) return;
  const auto date = ZymUserDate::instance.tryParseDate(text);
  if (!date) return;  // incomplete or impossible: the text stays, the date too
  lastText_ = text;
  selected_ = *date;
  calendar_->setState(*date);
  if (onDateChanged_) onDateChanged_(*date);
}

void DatePickerContent::picked(const DateTime& date) {
  selected_ = date;
  if (onDateChanged_) onDateChanged_(date);
  lastText_ = ZymUserDate::instance.formatDate(date);
  suppress_ = true;
  field_->setText(lastText_);
  field_->setCursorPosition(0);
  suppress_ = false;
  ZymPopUp::setConfirmEnabled(this, true);
}

ZymDatePicker::ZymDatePicker(ZymDatePickerOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), current_(options_.initialDate) {
  const ControlOptions& theme = zymtheme();
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(options_.margin);
  if (!options_.hideLabel) {
    auto* label = new QLabel(options_.label, this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size:12pt;color:%1;").arg(theme.colorPrimary.name()));
    column->addWidget(label);
  }
  value_ = new QLabel(ZymUserDate::instance.formatShortDate(current_), this);
  value_->setAlignment(Qt::AlignCenter);
  value_->setStyleSheet(
      QStringLiteral("font-size:14pt;border-bottom:1px solid %1;").arg(theme.colorMain.name()));
  column->addWidget(value_);
}

QString ZymDatePicker::shownText() const { return value_->text(); }

ZymPopUp* ZymDatePicker::buildPopup(const DateTime& date,
                                    std::function<void(const DateTime&)> onClose,
                                    QWidget* parent) const {
  // The dialog shows the date it will confirm, so confirming at once keeps what was shown.
  const DateTime start =
      date.toLocal().year() < ZymUserDate::kMinYear ? options_.initialDate : date;
  auto value = std::make_shared<DateTime>(start);
  ZymPopUpOptions popUp;
  popUp.title = options_.label;
  popUp.contentTop = new DatePickerContent(start, options_.firstDate, options_.lastDate,
                                           [value](const DateTime& d) { *value = d; });
  popUp.onConfirm = [value, onClose = std::move(onClose)] {
    if (onClose) onClose(*value);
  };
  auto* frame = new ZymPopUp(std::move(popUp), parent);
  frame->setWindowFlag(Qt::Dialog);
  return frame;
}

QCoro::Task<> ZymDatePicker::showPopup(const DateTime& date,
                                       std::function<void(const DateTime&)> onClose) const {
  // Without a parent: the dialog outlives a picker made only to open it.
  ZymPopUp* popUp = buildPopup(date, std::move(onClose));
  const routing::DialogService dialogs;
  co_await dialogs.showForResult(popUp);
}

void ZymDatePicker::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QPointer<ZymDatePicker> self(this);
  (void)showPopup(current_, [self](const DateTime& date) {
    if (!self) return;
    self->current_ = date;
    self->value_->setText(ZymUserDate::instance.formatShortDate(date));
    if (self->options_.onDateSelected) self->options_.onDateSelected(date);
  });
}

}  // namespace zym
