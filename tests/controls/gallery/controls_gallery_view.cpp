#include "tests/controls/gallery/controls_gallery_view.h"

#include "controls/control_options.h"
#include "controls/dialog/zym_dialog.h"
#include "controls/localization/zym_controls_localizations.h"
#include "controls/periods/zym_date_picker.h"
#include "controls/periods/zym_period_filter.h"
#include "controls/simple_tabs/zym_simple_tabs.h"
#include "controls/widgets/zym_chips.h"
#include "controls/widgets/zym_error_widget.h"
#include "controls/widgets/zym_progress_bar.h"
#include "controls/widgets/zym_snackbar.h"
#include "controls/zym_button.h"
#include "controls/zym_check_box.h"
#include "controls/zym_page_views.h"
#include "controls/zym_small_views.h"
#include "controls/zym_switch_horizontal.h"
#include "l10n/app_language.h"
#include "platform/routing/snack_bar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace zym {
namespace {

QGroupBox* section(const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  new QVBoxLayout(box);
  return box;
}

// A dialog window shown inside the page instead of over it.
QWidget* inPlace(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Widget);
  dialog->setMinimumWidth(360);
  return dialog;
}

}  // namespace

ControlsGalleryView::ControlsGalleryView(QWidget* parent)
    : QWidget(parent), languages_(new QComboBox(this)), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("controlsGallery"));
  for (const char* code : {"en", "ms", "ru", "th"}) languages_->addItem(QString::fromLatin1(code));
  column_->addWidget(languages_);
  connect(languages_, &QComboBox::currentTextChanged, this, &ControlsGalleryView::setLanguage);
  rebuild();
}

void ControlsGalleryView::setLanguage(const QString& code) {
  l10n::AppLanguage::setLocale(QLocale(code));
  applyZymErrorWidgetTexts(QLocale(code));
  if (languages_->currentText() != code) {
    const QSignalBlocker quiet(languages_);
    languages_->setCurrentText(code);
  }
  rebuild();
}

void ControlsGalleryView::rebuild() {
  delete page_;
  page_ = new QWidget(this);
  auto* page = new QVBoxLayout(page_);
  const auto& texts = tranControls();
  const auto& app = l10n::AppLanguage::current();
  QStyle* look = style();

  QGroupBox* buttons = section(QStringLiteral("ZymButton"), page_);
  buttons->layout()->addWidget(new ZymButton({.text = texts.controls_apply()}));
  buttons->layout()->addWidget(new ZymButton({.text = texts.controls_delete(),
                                              .icon = look->standardIcon(QStyle::SP_TrashIcon),
                                              .disabled = true}));
  buttons->layout()->addWidget(
      new ZymButton({.text = texts.controls_add_row(), .style = QStringLiteral("plus")}));
  buttons->layout()->addWidget(
      new ZymButton({.text = texts.controls_search(), .style = QStringLiteral("small")}));
  buttons->layout()->addWidget(new ZymButton(
      {.style = QStringLiteral("widget"), .widget = new QLabel(texts.controls_refresh_table())}));
  buttons->layout()->addWidget(new ZymTextButton({}, texts.controls_recent()));
  buttons->layout()->addWidget(new ZymIconButton(look->standardIcon(QStyle::SP_BrowserReload), {}));
  page->addWidget(buttons);

  QGroupBox* progress = section(QStringLiteral("ZymProgressBar"), page_);
  progress->layout()->addWidget(
      new ZymProgressBar(texts.controls_loading(), std::chrono::milliseconds(0)));
  progress->layout()->addWidget(new ZymSimpleProgressBar({.noAnimation = true}));
  page->addWidget(progress);

  QGroupBox* dialogs = section(QStringLiteral("showZymDialog"), page_);
  dialogs->layout()->addWidget(inPlace(new ZymDialogFrame({.showCloseButton = true})));
  dialogs->layout()->addWidget(
      inPlace(new ZymDialogFrame({.title = app.controls_confirmation_required(),
                                  .text = texts.controls_confirm_delete_rows(),
                                  .textConfirm = QStringLiteral("OK"),
                                  .textCancel = app.cancel()})));
  dialogs->layout()->addWidget(inPlace(
      new ZymErrorDialog(QStringLiteral("ERROR 404"), texts.controls_user_settings_not_set())));
  page->addWidget(dialogs);

  QGroupBox* notices = section(QStringLiteral("zymSnackbar"), page_);
  auto* host = new QWidget;
  host->setMinimumHeight(80);
  ZymSnackbarSpec notice{.text = texts.controls_cell_data_copied(),
                         .title = texts.controls_cell_data(),
                         .type = ZymSnarkBarType::info};
  auto* bar = new routing::SnackBar(notice.message(), host);
  bar->place();
  notices->layout()->addWidget(host);
  page->addWidget(notices);

  QGroupBox* frames = section(QStringLiteral("page frame"), page_);
  frames->layout()->addWidget(new ZymLightAppBar(
      {.title = texts.controls_column_display(),
       .leftIcons = {new ZymLigthAppBarIcon({.icon = look->standardIcon(QStyle::SP_ArrowBack)})},
       .rightIcons = {new ZymLigthAppBarIcon(
           {.icon = look->standardIcon(QStyle::SP_FileDialogDetailedView)})}}));
  auto* panel =
      new ZymExpansionPanel(new QLabel(texts.controls_period_filter()),
                            new QLabel(texts.controls_select_period()), Qt::white, Qt::lightGray);
  panel->toggle();
  frames->layout()->addWidget(panel);
  std::vector<std::shared_ptr<ZymSimpleTabsTab>> tabs;
  for (const QString& name :
       {texts.controls_recent(), texts.controls_favorites(), texts.controls_time()}) {
    tabs.push_back(std::make_shared<ZymSimpleTabsTab>(name, [name] { return new QLabel(name); }));
  }
  auto* tabsController = new ZymSimpleTabsController(std::move(tabs), std::nullopt, page_);
  frames->layout()->addWidget(new ZymSimpleTabs(*tabsController));
  frames->layout()->addWidget(tabsController->getTabContent());
  frames->layout()->addWidget(new ZymMainChips({.text = texts.controls_text_filter(),
                                                .selected = true,
                                                .icon = look->standardIcon(QStyle::SP_ArrowDown)}));
  frames->layout()->addWidget(new ZymMainChips(
      {.text = texts.controls_period(), .icon = look->standardIcon(QStyle::SP_ArrowDown)}));
  frames->layout()->addWidget(new HorChipsItem(texts.controls_empty_list(), {}));
  frames->layout()->addWidget(new ZymText(texts.controls_copy_to_clipboard()));
  page->addWidget(frames);

  QGroupBox* views = section(QStringLiteral("small views"), page_);
  views->layout()->addWidget(
      new ZymRowToColumn({new QLabel(texts.controls_day()), new QLabel(texts.controls_week()),
                          new QLabel(texts.controls_month())}));
  views->layout()->addWidget(new ZymDivider(2));
  views->layout()->addWidget(
      new ZymGrid({new QLabel(texts.controls_quarter()), new QLabel(texts.controls_year()),
                   new QLabel(texts.controls_today()), new QLabel(texts.controls_period())},
                  {.crossAxisCount = 3}));
  views->layout()->addWidget(new ZymCircle(QStringLiteral("7"), zymtheme().colorMain, Qt::black));
  views->layout()->addWidget(new ZymFitText(texts.controls_text_filter_unchanged()));
  page->addWidget(views);

  QGroupBox* inputs = section(QStringLiteral("inputs and periods"), page_);
  inputs->layout()->addWidget(
      new ZymCheckBox(texts.controls_time(), {}, true, {.toggleInside = true}));
  inputs->layout()->addWidget(new ZymCheckBox(texts.controls_period(), {}, true, {.radio = true}));
  auto* sound = new ZymSwitchHorizontal(true, texts.controls_time(), {});
  inputs->layout()->addWidget(sound);
  inputs->layout()->addWidget(new ZymTextInput({.label = texts.controls_text_filter()}));
  inputs->layout()->addWidget(new ZymDatePicker(
      {.label = texts.controls_day(), .initialDate = datetime::DateTime::local(2024, 2, 29)}));
  inputs->layout()->addWidget(
      new ZymPeriodFilterContent({.period = std::make_shared<ZymPeriod>()}));
  page->addWidget(inputs);

  column_->addWidget(page_);
}

}  // namespace zym
