#include "controls/periods/zym_date_range_picker.h"

#include "controls/control_options.h"
#include "l10n/app_language.h"
#include "l10n/app_localizations.h"
#include "platform/routing/dialog_service.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zym {

using datetime::DateTime;

namespace {

QDate toDate(const DateTime& date) { return date.toLocal().toQDate(); }

DateTime fromDate(QDate date) { return DateTime::local(date.year(), date.month(), date.day()); }

QCalendarWidget* calendar(const DateTime& selected, const DateTime& first, const DateTime& last,
                          QWidget* parent) {
  auto* widget = new QCalendarWidget(parent);
  widget->setMinimumDate(toDate(first));
  widget->setMaximumDate(toDate(last));
  widget->setSelectedDate(toDate(selected));
  return widget;
}

}  // namespace

ZymDateRangeDialog::ZymDateRangeDialog(const ZymDateTimePeriod& initialDateRange,
                                       const DateTime& firstDate, const DateTime& lastDate,
                                       bool barrierDismissible, QWidget* parent)
    : routing::ResultDialog(parent), barrierDismissible_(barrierDismissible) {
  const ControlOptions& theme = zymtheme();
  const auto& tr = l10n::AppLanguage::current();
  setModal(true);
  setStyleSheet(
      QStringLiteral("ZymDateRangeDialog{background:%1;}").arg(theme.colorMainBack.name()));
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  first_ = calendar(initialDateRange.begin(), firstDate, lastDate, this);
  last_ = calendar(initialDateRange.end(), firstDate, lastDate, this);
  row->addWidget(first_);
  row->addWidget(last_);
  column->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(tr.controls_cancel(), this);
  save_ = new QPushButton(tr.controls_ok(), this);
  for (QPushButton* button : {cancel, save_}) {
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("color:%1;font-weight:600;font-size:14pt;").arg(theme.colorMainDark.name()));
    buttons->addWidget(button);
  }
  column->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  connect(save_, &QPushButton::clicked, this,
          [this] { finishWith(QVariant::fromValue(chosen().begin().microsecondsSinceEpoch())); });
}

ZymDateTimePeriod ZymDateRangeDialog::chosen() const {
  DateTime begin = fromDate(first_->selectedDate());
  DateTime end = fromDate(last_->selectedDate());
  if (end.isBefore(begin)) std::swap(begin, end);
  return {begin, end};
}

// Escape stands for a tap outside: it closes only a dismissible dialog.
void ZymDateRangeDialog::reject() {
  if (barrierDismissible_) QDialog::reject();
}

QCoro::Task<std::optional<ZymDateTimePeriod>> showZymDateRangePicker(
    ZymDateTimePeriod initialDateRange, DateTime firstDate, DateTime lastDate,
    bool barrierDismissible, routing::OverlayHost host) {
  const routing::DialogService dialogs(std::move(host));
  auto* dialog = new ZymDateRangeDialog(initialDateRange, firstDate, lastDate, barrierDismissible);
  // The dialog is deleted once closed: read the range as it closes.
  auto range = std::make_shared<std::optional<ZymDateTimePeriod>>();
  QObject::connect(dialog, &QDialog::accepted, dialog,
                   [dialog, range] { *range = dialog->chosen(); });
  auto shown = dialogs.showForResult(dialog);
  const QVariant value = co_await std::move(shown);
  if (!value.isValid()) co_return std::nullopt;
  co_return *range;
}

ZymRangePicker zymDateRangePicker() {
  return [](ZymDateTimePeriod initial, DateTime first,
            DateTime last) -> QCoro::Task<std::optional<ZymDateTimePeriod>> {
    auto task = showZymDateRangePicker(initial, first, last, true);
    co_return co_await std::move(task);
  };
}

}  // namespace zym
