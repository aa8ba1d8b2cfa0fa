#pragma once

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace routing {
class Navigator;
}

namespace zym {

// The one place through which controllers and screens move between named routes. It
// forwards to the route navigator with the item id as the route parameter "id" (read back
// with Route::parameter("id")) and decides what "back" means on the last page.
//
// The navigations complete when the route they entered leaves the stack, with the result it
// was popped with; callers that only navigate may drop the task. Without a navigator (none
// set and none active) they complete at once with an empty result.
class ZymNavigator final {
 public:
  using Action = std::function<void()>;

  // The current data context's navigator.
  [[nodiscard]] static ZymNavigator& instance();

  ZymNavigator(const ZymNavigator&) = delete;
  ZymNavigator& operator=(const ZymNavigator&) = delete;

  // Replaces the current route with `route`.
  [[nodiscard]] static QCoro::Task<QVariant> go(const QString& route,
                                                const std::optional<QString>& id = std::nullopt);
  // Puts `route` over the current one.
  [[nodiscard]] static QCoro::Task<QVariant> push(const QString& route,
                                                  const std::optional<QString>& id = std::nullopt);
  // `back`, with the default last-page action when no action is given.
  static void pop(const std::optional<QString>& routeIfLast = std::nullopt,
                  Action actionIfLast = {});

  // On the last page: goes to `routeIfLast` when given (not waited for), then runs
  // `actionIfLast` when given. Otherwise closes the current route.
  void back(const std::optional<QString>& routeIfLast = std::nullopt,
            const Action& actionIfLast = {});
  [[nodiscard]] QCoro::Task<QVariant> offAndToPage(const QString& route,
                                                   const std::optional<QString>& id = std::nullopt);
  QCoro::Task<QVariant> toPage(const QString& route,
                               const std::optional<QString>& id = std::nullopt);

  // The path of the top route and of the one under it, without the parameters; empty when
  // there is none.
  [[nodiscard]] QString currentRoute() const;
  [[nodiscard]] QString previousRoute() const;
  // True when nothing meaningful lies under the current page: no previous route, the
  // previous one is "/", or the current one is "/".
  [[nodiscard]] bool isLastPage() const;

  // Set by the application once its data has loaded (to go to the start page).
  void setDefaultLastPageAction(Action action) { defaultLastPageAction_ = std::move(action); }
  [[nodiscard]] const Action& defaultLastPageAction() const { return defaultLastPageAction_; }

  // The navigator routes go through; none: routing::Navigator::active().
  void setNavigator(routing::Navigator* navigator) { navigator_ = navigator; }
  [[nodiscard]] routing::Navigator* navigator() const;

  // {"id": id} when an id is given, else empty.
  [[nodiscard]] static QMap<QString, QString> buildParameters(const std::optional<QString>& id);
  // The location that carries the parameters as its query: "/match?id=42".
  [[nodiscard]] static QString buildLocation(const QString& route,
                                             const std::optional<QString>& id);

 private:
  ZymNavigator() = default;

  Action defaultLastPageAction_;
  QPointer<routing::Navigator> navigator_;
};

}  // namespace zym
