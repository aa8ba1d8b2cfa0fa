#pragma once

#include "platform/routing/overlay_host.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace zym {

struct ZymSimpleDialogOptions final {
  std::optional<QString> text = std::nullopt;  // "Are you sure?"
  QWidget* child = nullptr;                    // shown instead of the text
  // Runs on OK instead of closing; the action closes the dialog itself when it wants to.
  std::function<void()> onConfirm = {};
};

// A message (or a small form) with one OK button; completes when the dialog has closed.
[[nodiscard]] QCoro::Task<> showZymSimpleDialog(
    ZymSimpleDialogOptions options, routing::OverlayHost host = routing::activeNavigatorHost());
[[nodiscard]] QCoro::Task<> showZymSimpleDialog(
    QString text, routing::OverlayHost host = routing::activeNavigatorHost());

// The application's yes-or-no question: "OK" in every language, the application's "Cancel"
// and the title "Confirmation required" unless given. Each answer runs its action and
// closes the dialog with the action's result; the close cross gives onBack's (none without
// it), Escape none.
struct ZymConfirmDialogOptions final {
  QString text;
  std::function<QVariant()> onConfirm = {};
  std::function<QVariant()> onCancel = {};
  std::function<QVariant()> onBack = {};
  std::optional<QString> title = std::nullopt;
};

[[nodiscard]] QCoro::Task<QVariant> showZymConfirmDialog(
    ZymConfirmDialogOptions options, routing::OverlayHost host = routing::activeNavigatorHost());

// The confirmation question typed by its answer: the chosen action's result, none for the
// close cross without onBack and for Escape.
template <typename T>
class ZymConfirmDialog final {
 public:
  using Action = std::function<T()>;

  [[nodiscard]] QCoro::Task<std::optional<T>> showZymDialog(
      routing::OverlayHost host, Action onCancel, Action onConfirm, QString text,
      Action onBack = {}, std::optional<QString> title = std::nullopt) const {
    const auto wrap = [](Action action) -> std::function<QVariant()> {
      if (!action) return {};
      return [action = std::move(action)] { return QVariant::fromValue(action()); };
    };
    ZymConfirmDialogOptions options{.text = std::move(text),
                                    .onConfirm = wrap(std::move(onConfirm)),
                                    .onCancel = wrap(std::move(onCancel)),
                                    .onBack = wrap(std::move(onBack)),
                                    .title = std::move(title)};
    auto shown = showZymConfirmDialog(std::move(options), std::move(host));
    const QVariant answer = co_await std::move(shown);
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.template value<T>();
  }
};

// The question asked when an edit page with unsaved changes is left: true save, false leave
// without saving, none stay. Escape does not close it.
class ZymDialogSaveOrCancel final {
 public:
  [[nodiscard]] static QCoro::Task<std::optional<bool>> saveOrCancel(
      QPointer<QWidget> context = nullptr);
};

}  // namespace zym
