#include "platform/routing/dialog_service.h"

#include "platform/reactive/completer.h"
#include "platform/routing/message_dialog.h"

namespace routing {
namespace {

struct Outcome {
  int code = QDialog::Rejected;
  QVariant value;
};

// Opens the dialog (window-modal over the host, application-modal without one) and answers
// when it finishes or is destroyed, whichever comes first.
reactive::Completer<Outcome> open(QDialog* dialog, QWidget* host) {
  const reactive::Completer<Outcome> done;
  if (host && !dialog->parentWidget()) {
    dialog->setParent(host->window(), dialog->windowFlags() | Qt::Dialog);
  }
  dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done](int code) {
    const auto* withValue = qobject_cast<const ResultDialog*>(dialog);
    done.complete(
        Outcome{code, code == QDialog::Accepted && withValue ? withValue->value() : QVariant()});
    dialog->deleteLater();
  });
  QObject::connect(dialog, &QObject::destroyed, [done] { done.complete(Outcome{}); });
  dialog->open();
  return done;
}

}  // namespace

DialogService::DialogService(OverlayHost host) : host_(std::move(host)) {}

QCoro::Task<int> DialogService::show(QDialog* dialog) const {
  const reactive::Completer<Outcome> done = open(dialog, host_ ? host_() : nullptr);
  const Outcome outcome = co_await done;
  co_return outcome.code;
}

QCoro::Task<QVariant> DialogService::showForResult(ResultDialog* dialog) const {
  const reactive::Completer<Outcome> done = open(dialog, host_ ? host_() : nullptr);
  const Outcome outcome = co_await done;
  co_return outcome.value;
}

QCoro::Task<std::optional<int>> DialogService::ask(QString title, QString text,
                                                   QStringList buttons) const {
  const QVariant answer = co_await showForResult(new MessageDialog(title, text, buttons));
  if (!answer.isValid()) {
    co_return std::nullopt;
  }
  co_return answer.toInt();
}

QCoro::Task<bool> DialogService::confirm(QString title, QString text, QString yes,
                                         QString no) const {
  const QStringList buttons{yes.isEmpty() ? QStringLiteral("OK") : yes,
                            no.isEmpty() ? QStringLiteral("Cancel") : no};
  const std::optional<int> answer = co_await ask(std::move(title), std::move(text), buttons);
  co_return answer == 0;
}

}  // namespace routing
