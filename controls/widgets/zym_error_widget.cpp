#include "controls/widgets/zym_error_widget.h"

#include "controls/control_options.h"
#include "controls/widgets/zym_snackbar.h"
#include "controls/zym_button.h"
#include "data_framework/transport/zym_api_exception.h"
#include "l10n/app_localizations.h"
#include "platform/routing/dialog_service.h"
#include "platform/runtime/debug_print.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zym {
namespace {

struct Texts {
  QString copy = QStringLiteral("Копировать");
  QString share = QStringLiteral("Переслать");
  QString shareSubject = QStringLiteral("Отправить текст ошибки");
  QString copied = QStringLiteral("Скопировано в буфер обмена");
};

Texts& texts() {
  static Texts value;
  return value;
}

bool hasLetter(const QString& line) {
  for (const QChar c : line) {
    if (c.isLetter()) return true;
  }
  return false;
}

QCoro::Task<> showDialog(QString text, QString title) {
  QWidget* host = nullptr;
  try {
    const routing::OverlayHost& find = ZymErrorWidget::host();
    host = find ? find() : nullptr;
  } catch (...) {
    host = nullptr;
  }
  if (!host) {
    runtime::debugPrint(
        QStringLiteral("ZymErrorWidget._showError: нет живого context — диалог ошибки пропущен (") +
        title + QStringLiteral("): ") + text);
    co_return;
  }
  try {
    const QPointer<QWidget> alive(host);
    const routing::DialogService dialogs([alive] { return alive.data(); });
    auto shown = dialogs.show(new ZymErrorDialog(title, text));
    (void)co_await std::move(shown);
  } catch (const std::exception& failure) {
    runtime::debugPrint(QStringLiteral("ZymErrorWidget._showError: не удалось показать диалог (") +
                        title + QStringLiteral("): ") + QString::fromUtf8(failure.what()));
  }
}

}  // namespace

ZymErrorDialog::ZymErrorDialog(const QString& title, const QString& text, QWidget* parent)
    : routing::ResultDialog(parent),
      title_(new QLabel(title, this)),
      text_(new QLabel(text, this)) {
  const ControlOptions& theme = zymtheme();
  setObjectName(QStringLiteral("zymErrorDialog"));
  setWindowTitle(title);
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  title_->setObjectName(QStringLiteral("zymErrorTitle"));
  QFont bold = title_->font();
  bold.setBold(true);
  bold.setPixelSize(18);
  title_->setFont(bold);
  top->addWidget(title_, 1);
  close_ = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarCloseButton), QString(), this);
  close_->setObjectName(QStringLiteral("zymErrorClose"));
  close_->setFlat(true);
  connect(close_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  top->addWidget(close_);
  column->addLayout(top);
  text_->setObjectName(QStringLiteral("zymErrorText"));
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text_->setContentsMargins(15, 15, 15, 15);
  QPalette colours = text_->palette();
  colours.setColor(QPalette::WindowText, theme.colorText);
  text_->setPalette(colours);
  column->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(5, 5, 5, 5);
  buttons->setSpacing(15);
  buttons->addStretch();
  copy_ = new ZymButton({.text = ZymErrorWidget::textCopy(),
                         .icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                         .onTap =
                             [this] {
                               QGuiApplication::clipboard()->setText(text_->text());
                               zymSnackbar({.text = ZymErrorWidget::textCopiedToClipboard(),
                                            .type = ZymSnarkBarType::info});
                             },
                         .width = 150,
                         .height = 40},
                        this);
  share_ = new ZymButton({.text = ZymErrorWidget::textShare(),
                          .icon = style()->standardIcon(QStyle::SP_DialogYesButton),
                          .onTap =
                              [this] {
                                // The desktop's way of handing a text on: a new mail.
                                QUrl mail(QStringLiteral("mailto:"));
                                QUrlQuery query;
                                query.addQueryItem(QStringLiteral("subject"),
                                                   ZymErrorWidget::textShareSubject());
                                query.addQueryItem(QStringLiteral("body"), text_->text());
                                mail.setQuery(query);
                                QDesktopServices::openUrl(mail);
                              },
                          .width = 150,
                          .height = 40},
                         this);
  buttons->addWidget(copy_);
  buttons->addWidget(share_);
  buttons->addStretch();
  column->addLayout(buttons);
}

QString ZymErrorDialog::title() const { return title_->text(); }

QString ZymErrorDialog::text() const { return text_->text(); }

QString& ZymErrorWidget::textCopy() { return texts().copy; }
QString& ZymErrorWidget::textShare() { return texts().share; }
QString& ZymErrorWidget::textShareSubject() { return texts().shareSubject; }
QString& ZymErrorWidget::textCopiedToClipboard() { return texts().copied; }

routing::OverlayHost& ZymErrorWidget::host() {
  static routing::OverlayHost value = routing::activeNavigatorHost();
  return value;
}

ZymErrorWidget::SplitMessage ZymErrorWidget::splitErrorMessage(const QString& text) {
  SplitMessage split;
  split.whole = text;
  qsizetype digits = 0;
  while (digits < text.size() && text.at(digits) >= QLatin1Char('0') &&
         text.at(digits) <= QLatin1Char('9')) {
    ++digits;
  }
  split.leadingNumber = text.left(digits);
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line.contains(QStringLiteral("://")) || line.contains(QStringLiteral("->"))) continue;
    if (line.at(0).isDigit()) continue;
    // Letters of every script count: Thai and Ё read as well as Latin.
    if (!hasLetter(line)) continue;
    split.readableLine = line;
    break;
  }
  return split;
}

ZymErrorWidget::TitleAndText ZymErrorWidget::titleAndText(const std::exception_ptr& failure,
                                                          bool showFullError) {
  TitleAndText result{QStringLiteral("ERROR "), QString()};
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const ZymApiException& api) {
    const ZymApiError& error = api.error();
    if (error.code) result.title += QString::number(*error.code);
    result.text = error.message.value_or(QString());
  } catch (const std::exception& other) {
    result.text = QString::fromUtf8(other.what());
  } catch (...) {
    result.text = QStringLiteral("Unknown error");
  }
  if (!showFullError) {
    const SplitMessage split = splitErrorMessage(result.text);
    if (split.readableLine) {
      result.text = *split.readableLine;
    } else if (result.text.trimmed().isEmpty()) {
      result.text = QStringLiteral("Empty message");
    }
  }
  return result;
}

QCoro::Task<> ZymErrorWidget::showError(std::exception_ptr failure, bool showFullError) {
  const TitleAndText shown = titleAndText(failure, showFullError);
  auto dialog = showDialog(shown.text, shown.title);
  co_await std::move(dialog);
}

QCoro::Task<> ZymErrorWidget::showErrorByString(QString text, QString title) {
  auto dialog = showDialog(std::move(text), std::move(title));
  co_await std::move(dialog);
}

void applyZymErrorWidgetTexts(const QLocale& locale) {
  std::unique_ptr<l10n::AppLocalizations> catalogue;
  try {
    catalogue = l10n::lookupAppLocalizations(locale);
  } catch (const std::exception&) {
    return;
  }
  const auto replace = [](QString& target, const QString& value) {
    if (!value.isEmpty()) target = value;
  };
  replace(ZymErrorWidget::textCopy(), catalogue->controls_error_copy());
  replace(ZymErrorWidget::textCopiedToClipboard(), catalogue->controls_error_copied());
  replace(ZymErrorWidget::textShare(), catalogue->controls_error_share());
  replace(ZymErrorWidget::textShareSubject(), catalogue->controls_error_share_subject());
}

}  // namespace zym
