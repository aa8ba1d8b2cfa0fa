#include "data_framework/controllers/zym_controller_services.h"

#include "data_framework/controllers/zym_controller_hooks.h"
#include "platform/routing/snack_bar_service.h"
#include "platform/runtime/debug_print.h"

#include <QPointer>

namespace zym {
namespace {

const QColor kErrorBackground(0xB0, 0x00, 0x20);

void showError(const QPointer<routing::SnackBarService>& snackBars, const QString& title,
               const QString& text) {
  if (!snackBars) {
    runtime::debugPrint(QStringLiteral("[zym_data] %1: %2").arg(title, text));
    return;
  }
  snackBars->show({title, text, kErrorBackground, Qt::white, std::chrono::seconds(4)});
}

// The save-or-cancel question: Save → true, Exit Without Saving → false, anything else
// (cancel, the dialog closed) → stay on the page.
[[nodiscard]] QCoro::Task<std::optional<bool>> askSaveOrCancel(routing::DialogService dialogs) {
  QStringList buttons{QStringLiteral("Save"), QStringLiteral("Cancel"),
                      QStringLiteral("Exit Without Saving")};
  const std::optional<int> answer = co_await dialogs.ask(
      QStringLiteral("You have made changes. Save?"),
      QStringLiteral("You can save the changes\nContinue Editing\nor exit without saving"),
      std::move(buttons));
  if (answer == 0) co_return true;
  if (answer == 2) co_return false;
  co_return std::nullopt;
}

}  // namespace

void installControllerServices(routing::SnackBarService& snackBars,
                               routing::DialogService dialogs) {
  ZymControllerHooks& hooks = ZymControllerHooks::current();
  const QPointer<routing::SnackBarService> bars(&snackBars);
  hooks.showErrorByString = [bars](const QString& text) {
    showError(bars, QStringLiteral("ERROR"), text);
  };
  hooks.showException = [bars](const ZymApiException& failure) {
    const ZymApiError& error = failure.error();
    const QString title =
        error.code ? QStringLiteral("ERROR %1").arg(*error.code) : QStringLiteral("ERROR");
    const QString message = error.message.value_or(QString()).trimmed();
    showError(bars, title, message.isEmpty() ? QStringLiteral("Empty message") : message);
  };
  hooks.saveOrCancelDialog = [dialogs](QPointer<QWidget>) { return askSaveOrCancel(dialogs); };
}

}  // namespace zym
