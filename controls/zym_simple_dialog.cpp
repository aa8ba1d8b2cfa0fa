#include "controls/zym_simple_dialog.h"

#include "controls/control_options.h"
#include "controls/dialog/zym_dialog.h"
#include "controls/localization/zym_controls_localizations.h"
#include "controls/zym_button.h"
#include "l10n/app_language.h"
#include "platform/routing/dialog_service.h"
#include "platform/routing/navigator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>

namespace zym {
namespace {

// The window of the simple dialog: content over one OK button 100 wide.
class SimpleDialog final : public routing::ResultDialog {
 public:
  explicit SimpleDialog(ZymSimpleDialogOptions options) {
    const ControlOptions& theme = zymtheme();
    setObjectName(QStringLiteral("zymSimpleDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    QWidget* content = options.child;
    if (!content) {
      auto* label = new QLabel(options.text.value_or(tranControls().controls_are_you_sure()), this);
      label->setObjectName(QStringLiteral("zymSimpleDialogText"));
      label->setAlignment(Qt::AlignCenter);
      label->setWordWrap(true);
      QPalette ink = label->palette();
      ink.setColor(QPalette::WindowText, theme.colorText);
      label->setPalette(ink);
      content = label;
    }
    column->addWidget(content);
    column->addSpacing(20);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new ZymButton({.text = tranControls().controls_ok().toUpper(),
                              .onTap =
                                  [this, onConfirm = options.onConfirm] {
                                    if (onConfirm) {
                                      onConfirm();
                                    } else {
                                      done(QDialog::Accepted);
                                    }
                                  },
                              .width = 100},
                             this);
    ok->setObjectName(QStringLiteral("zymSimpleDialogOk"));
    row->addWidget(ok);
    row->addStretch();
    column->addLayout(row);
  }
};

}  // namespace

QCoro::Task<> showZymSimpleDialog(ZymSimpleDialogOptions options, routing::OverlayHost host) {
  const routing::DialogService dialogs(std::move(host));
  if (!options.child && !options.onConfirm) {
    // A plain notice: the routing message box with its one OK button.
    const QStringList buttons(tranControls().controls_ok().toUpper());
    QString text = options.text.value_or(tranControls().controls_are_you_sure());
    auto asked = dialogs.ask(QString(), std::move(text), buttons);
    (void)co_await std::move(asked);
    co_return;
  }
  auto shown = dialogs.show(new SimpleDialog(std::move(options)));
  (void)co_await std::move(shown);
}

QCoro::Task<> showZymSimpleDialog(QString text, routing::OverlayHost host) {
  ZymSimpleDialogOptions options;
  options.text = std::move(text);
  auto shown = showZymSimpleDialog(std::move(options), std::move(host));
  co_await std::move(shown);
}

QCoro::Task<QVariant> showZymConfirmDialog(ZymConfirmDialogOptions options,
                                           routing::OverlayHost host) {
  const auto& app = l10n::AppLanguage::current();
  ZymDialogOptions frame;
  frame.title = options.title.value_or(app.controls_confirmation_required());
  frame.text = options.text;
  frame.showCloseButton = true;
  frame.buttons = QList<QWidget*>();  // its own buttons below
  auto* dialog = new ZymDialogFrame(std::move(frame));
  const QPointer<ZymDialogFrame> guard(dialog);
  const auto answer = [guard](const std::function<QVariant()>& action) {
    // The action runs first; a failure leaves the dialog open.
    const QVariant value = action ? action() : QVariant();
    if (guard) guard->finishWith(value);
  };
  auto* cancel = new ZymButton({.text = app.cancel(),
                                .onTap = [answer, action = options.onCancel] { answer(action); },
                                .width = 150,
                                .height = 40,
                                .backColor = zymtheme().colorGrey,
                                .color = QColor(Qt::black)});
  cancel->setObjectName(QStringLiteral("zymConfirmCancel"));
  auto* ok = new ZymButton({.text = QStringLiteral("OK"),
                            .onTap = [answer, action = options.onConfirm] { answer(action); },
                            .width = 150,
                            .height = 40});
  ok->setObjectName(QStringLiteral("zymConfirmOk"));
  auto* area = new QWidget(dialog);
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(15, 15, 15, 15);
  row->setSpacing(10);
  row->addStretch();
  row->addWidget(cancel);
  row->addWidget(ok);
  row->addStretch();
  dialog->layout()->addWidget(area);
  if (QPushButton* cross = dialog->closeButton()) {
    // The frame's cross closes without a value; here it answers with onBack's result.
    QObject::disconnect(cross, nullptr, dialog, nullptr);
    QObject::connect(cross, &QPushButton::clicked, dialog,
                     [answer, action = options.onBack] { answer(action); });
  }
  const routing::DialogService dialogs(std::move(host));
  auto shown = dialogs.showForResult(dialog);
  QVariant value = co_await std::move(shown);
  co_return value;
}

QCoro::Task<std::optional<bool>> ZymDialogSaveOrCancel::saveOrCancel(QPointer<QWidget> context) {
  const auto& texts = tranControls();
  QStyle* style = QApplication::style();
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  const auto line = [&](const QString& text, QStyle::StandardPixmap icon) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* label = new QLabel(text);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, zymtheme().colorText);
    label->setPalette(ink);
    row->addWidget(label);
    auto* glyph = new QLabel;
    glyph->setPixmap(style->standardIcon(icon).pixmap(18, 18));
    row->addWidget(glyph);
    row->addStretch();
    column->addLayout(row);
  };
  line(texts.controls_you_can_save(), QStyle::SP_DialogApplyButton);
  line(texts.controls_continue_editing(), QStyle::SP_ArrowBack);
  line(texts.controls_or_exit_without_saving(), QStyle::SP_DialogCloseButton);

  ZymDialogOptions frame;
  frame.title = texts.controls_save_changes_question();
  frame.child = rows;
  frame.barrierDismissible = false;
  frame.buttons = QList<QWidget*>();
  auto* dialog = new ZymDialogFrame(std::move(frame));
  const QPointer<ZymDialogFrame> guard(dialog);
  const auto answer = [guard](int value) {
    if (guard) guard->finishWith(value);
  };
  auto* back = new ZymButton({.icon = style->standardIcon(QStyle::SP_ArrowBack),
                              .onTap =
                                  [guard] {
                                    if (guard) guard->closeDialog();
                                  },
                              .width = 60});
  back->setObjectName(QStringLiteral("zymSaveOrCancelBack"));
  auto* save = new ZymButton({.icon = style->standardIcon(QStyle::SP_DialogApplyButton),
                              .onTap = [answer] { answer(1); },
                              .width = 60});
  save->setObjectName(QStringLiteral("zymSaveOrCancelSave"));
  auto* exit = new ZymButton({.text = texts.controls_exit_without_saving(),
                              .icon = style->standardIcon(QStyle::SP_DialogCloseButton),
                              .onTap = [answer] { answer(0); },
                              .width = 260});
  exit->setObjectName(QStringLiteral("zymSaveOrCancelExit"));
  auto* area = new QWidget(dialog);
  auto* areaColumn = new QVBoxLayout(area);
  auto* top = new QHBoxLayout;
  top->addWidget(back);
  top->addStretch();
  top->addWidget(save);
  areaColumn->addLayout(top);
  areaColumn->addWidget(exit, 0, Qt::AlignHCenter);
  dialog->layout()->addWidget(area);

  QWidget* over = context ? context.data() : static_cast<QWidget*>(routing::Navigator::active());
  const QPointer<QWidget> alive(over);
  const routing::DialogService dialogs([alive] { return alive.data(); });
  auto shown = dialogs.showForResult(dialog);
  const QVariant value = co_await std::move(shown);
  if (!value.isValid()) co_return std::nullopt;
  co_return value.toInt() == 1;
}

}  // namespace zym
