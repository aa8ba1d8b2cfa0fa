#pragma once

#include "app_pages/route_rows.h"
#include "platform/routing/binding.h"
#include "platform/routing/page.h"
#include "platform/routing/route_table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace app_pages {

// What a binding factory is told about the route it makes a binding for.
struct BindingRequest {
  QString route;
  // VideoStreamingBinding's option: the screen starts the live layers itself.
  bool deferLiveLayerInit = false;
};

// The application's route table: every named route, the screen class its page shows, the
// bindings that register the screen's controllers, the one route guard and the transition.
//
// Screens and bindings join by class name: a screen registers its page builder under its
// class name, a binding its factory. Both are looked up when a route is entered, so they may
// be registered before or after the table is built. A route whose screen is not registered
// shows the shared UnavailablePage; a binding class that is not registered registers nothing.
// UI thread only.
class AppPages final {
 public:
  using BindingFactory = std::function<std::shared_ptr<routing::Binding>(const BindingRequest&)>;

  AppPages() = delete;

  // The route to start with; "/match" until the start-up sets it.
  [[nodiscard]] static QString initial();
  static void setInitial(QString route);

  // Every route in table order, built on the first read and kept for the process. Each
  // carries RouteAuthMiddleware::instance() as its only guard.
  [[nodiscard]] static const std::vector<routing::Page>& routes();
  // Where a name that is not in the table ends: the splash page "/" with a new SplashBinding.
  [[nodiscard]] static routing::Page unknownPage();
  // The routes with the unknown-route page, ready for a navigator.
  [[nodiscard]] static routing::RouteTable table();

  // Registering again replaces the earlier one. SplashPage and SplashBinding are registered
  // from the start.
  static void registerScreen(const QString& screenClass, routing::PageBuilder builder);
  static void registerBinding(const QString& bindingClass, BindingFactory factory);
  static void unregisterScreen(const QString& screenClass);
  static void unregisterBinding(const QString& bindingClass);
  // The registered builder or factory; empty when there is none.
  [[nodiscard]] static routing::PageBuilder screenBuilder(const QString& screenClass);
  [[nodiscard]] static BindingFactory bindingFactory(const QString& bindingClass);

  // The screen class of a route of the table; empty for a name that is not in it.
  [[nodiscard]] static QString screenOf(const QString& route);
  // The binding classes of a route of the table, in order.
  [[nodiscard]] static QStringList bindingsOf(const QString& route);
  // The screen classes of the table that have no registered builder, each once, in table order.
  [[nodiscard]] static QStringList unavailableScreens();
};

}  // namespace app_pages
