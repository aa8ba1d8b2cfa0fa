#pragma once

#include "data_framework/transport/zym_api_exception.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zym {

// What controllers ask of the screens around them, replaceable at start-up
// (installControllerServices puts in the snack bar and dialog versions).
struct ZymControllerHooks final {
  // Shows an error text. Default: a debug line.
  std::function<void(const QString& text)> showErrorByString;
  // Builds the view shown while a list loads. Unset by default: the views then show their
  // own centred busy indicator (controls/zym_status_view.h).
  std::function<QWidget*()> getDefaultProgressIndicator;
  // Asks whether to save the changes of an item page: true save, false leave without
  // saving, none stay. Unset by default (an edited page then stays open).
  std::function<QCoro::Task<std::optional<bool>>(QPointer<QWidget> context)> saveOrCancelDialog;
  // Shows a failed server call to the user. Unset by default.
  std::function<void(const ZymApiException& failure)> showException;

  // The hooks of the current data context.
  [[nodiscard]] static ZymControllerHooks& current();
};

}  // namespace zym
