#include "controls/zym_simple_dialog.h"

#include "l10n/app_language.h"
#include "platform/routing/dialog_service.h"

namespace zym {

QCoro::Task<> showZymSimpleDialog(QString text, routing::OverlayHost host) {
  // Named: GCC 12 cannot initialise coroutine arguments from a brace list of literals.
  const QStringList buttons(l10n::AppLanguage::current().ok());
  const routing::DialogService dialogs(std::move(host));
  (void)co_await dialogs.ask(QString(), std::move(text), buttons);
}

}  // namespace zym
