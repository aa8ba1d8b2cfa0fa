#include "rights/access_request_reason_dialog.h"

#include "l10n/app_language.h"
#include "platform/routing/dialog_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

AccessRequestReasonDialog::AccessRequestReasonDialog(const QString& text, const QString& title,
                                                     QWidget* parent)
    : ResultDialog(parent),
      reason_(new QPlainTextEdit(this)),
      send_(new QPushButton(l10n::AppLanguage::current().access_request_send(), this)),
      cancel_(new QPushButton(l10n::AppLanguage::current().cancel(), this)) {
  setWindowTitle(title);
  auto* heading = new QLabel(title, this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* body = new QLabel(text, this);
  body->setWordWrap(true);
  reason_->setObjectName(QStringLiteral("accessRequestReason"));
  reason_->setTabChangesFocus(true);
  cancel_->setFlat(true);
  send_->setEnabled(false);
  send_->setDefault(true);
  connect(reason_, &QPlainTextEdit::textChanged, this,
          [this] { send_->setEnabled(!reason_->toPlainText().trimmed().isEmpty()); });
  connect(send_, &QPushButton::clicked, this, [this] {
    const QString reason = reason_->toPlainText().trimmed();
    if (!reason.isEmpty()) finishWith(reason);
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(send_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(body);
  layout->addWidget(reason_);
  layout->addLayout(buttons);
}

QString accessRequestReasonTitle() {
  return l10n::AppLanguage::current().access_request_dialog_title();
}

QCoro::Task<std::optional<QString>> showAccessRequestReasonDialog(QString text, QString title,
                                                                  routing::OverlayHost host) {
  // Named, not temporaries of the awaited expression: GCC 12 may destroy those twice.
  const routing::DialogService dialogs(std::move(host));
  auto* dialog = new AccessRequestReasonDialog(text, title);
  const QVariant answer = co_await dialogs.showForResult(dialog);
  if (!answer.isValid()) co_return std::nullopt;
  co_return answer.toString();
}
