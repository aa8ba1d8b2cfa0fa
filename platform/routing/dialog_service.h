#pragma once

#include "platform/routing/overlay_host.h"
#include "platform/routing/result_dialog.h"

#include <QCoroTask>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace routing {

// Shows modal dialogs over the host's window (the active navigator's unless told otherwise)
// without a nested event loop: the caller co_awaits the answer. The service takes each
// dialog it shows and deletes it once it is closed; a dialog destroyed before it was
// answered (its window went) counts as rejected.
class DialogService final {
 public:
  explicit DialogService(OverlayHost host = activeNavigatorHost());

  // Completes with the dialog's result code.
  [[nodiscard]] QCoro::Task<int> show(QDialog* dialog) const;
  // Completes with the value the dialog finished with; empty when it was rejected.
  [[nodiscard]] QCoro::Task<QVariant> showForResult(ResultDialog* dialog) const;
  // A message with one button per label: the index of the button pressed, none when the
  // dialog was closed otherwise.
  [[nodiscard]] QCoro::Task<std::optional<int>> ask(QString title, QString text,
                                                    QStringList buttons) const;
  // Two buttons, "OK" and "Cancel" unless named: true for the first.
  [[nodiscard]] QCoro::Task<bool> confirm(QString title, QString text, QString yes = {},
                                          QString no = {}) const;

 private:
  OverlayHost host_;
};

}  // namespace routing
