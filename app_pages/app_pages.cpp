#include "app_pages/app_pages.h"

#include "app_pages/unavailable_page.h"
#include "middleware/route_auth_middleware.h"
#include "observability/boot_stages.h"
#include "splash/splash_binding.h"
#include "splash/splash_page.h"

#include <QHash>
#include <QLocale>

#include <chrono>
#include <utility>

namespace app_pages {
namespace {

using namespace std::chrono_literals;

constexpr auto kSlideDuration = 300ms;

template <typename T>
struct Registration {
  T value;
  // Tells a replaced registration from the one it replaced.
  quint64 serial = 0;
};

struct Registry {
  QHash<QString, Registration<routing::PageBuilder>> screens;
  QHash<QString, Registration<AppPages::BindingFactory>> bindings;
  quint64 lastSerial = 0;
};

Registry makeRegistry() {
  Registry registry;
  registry.screens.insert(QStringLiteral("SplashPage"),
                          {[](const routing::Route&) {
                             return new splash::SplashPage(observability::BootStages::instance(),
                                                           QLocale(QLocale::English));
                           },
                           ++registry.lastSerial});
  registry.bindings.insert(
      QStringLiteral("SplashBinding"),
      {[](const BindingRequest&) { return std::make_shared<splash::SplashBinding>(); },
       ++registry.lastSerial});
  return registry;
}

Registry& registry() {
  static Registry registry = makeRegistry();
  return registry;
}

// A route's binding of one class. Made of the class's registered factory when the route is
// first entered, and made again when the registration was replaced; each route has its own.
class RegisteredBinding final : public routing::Binding {
 public:
  RegisteredBinding(QString bindingClass, BindingRequest request)
      : bindingClass_(std::move(bindingClass)), request_(std::move(request)) {}

  void dependencies(reactive::ControllerRegistry& controllers,
                    const routing::Route& route) override {
    const auto found = registry().bindings.constFind(bindingClass_);
    if (found == registry().bindings.constEnd() || !found->value) {
      // Not in this version yet: the screen that needs its controllers is not either.
      binding_.reset();
      return;
    }
    if (!binding_ || serial_ != found->serial) {
      binding_ = found->value(request_);
      serial_ = found->serial;
    }
    if (binding_) {
      binding_->dependencies(controllers, route);
    }
  }

 private:
  QString bindingClass_;
  BindingRequest request_;
  std::shared_ptr<routing::Binding> binding_;
  quint64 serial_ = 0;
};

routing::PageBuilder screenPage(const QString& screenClass) {
  return [screenClass](const routing::Route& route) -> QWidget* {
    if (const routing::PageBuilder builder = AppPages::screenBuilder(screenClass)) {
      return builder(route);
    }
    return new UnavailablePage(route.name);
  };
}

QStringList splitBindings(const char* bindings) {
  return QString::fromLatin1(bindings).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

const RouteRow* findRow(const QString& route) {
  static const QHash<QString, const RouteRow*> byName = [] {
    QHash<QString, const RouteRow*> rows;
    for (const RouteRow& row : routeRows()) {
      rows.insert(QString::fromLatin1(row.name), &row);
    }
    return rows;
  }();
  return byName.value(route, nullptr);
}

routing::Page buildPage(const RouteRow& row) {
  routing::Page page;
  page.name = QString::fromLatin1(row.name);
  const BindingRequest request{page.name, (row.flags & kDeferLiveLayerInit) != 0};
  for (const QString& bindingClass : splitBindings(row.bindings)) {
    page.bindings.push_back(std::make_shared<RegisteredBinding>(bindingClass, request));
  }
  page.middlewares.push_back(middleware::RouteAuthMiddleware::instance());
  page.builder = screenPage(QString::fromLatin1(row.screen));
  if ((row.flags & kSlide) != 0) {
    page.transition = routing::Transition::Slide;
    page.transitionDuration = kSlideDuration;
  }
  if ((row.flags & kNoBackSwipe) != 0) {
    page.backSwipe = false;
  }
  page.mayPop = (row.flags & kPinned) == 0;
  return page;
}

QString& initialRoute() {
  static QString route = QStringLiteral("/match");
  return route;
}

}  // namespace

QString AppPages::initial() { return initialRoute(); }

void AppPages::setInitial(QString route) { initialRoute() = std::move(route); }

const std::vector<routing::Page>& AppPages::routes() {
  static const std::vector<routing::Page> pages = [] {
    std::vector<routing::Page> built;
    built.reserve(routeRows().size());
    for (const RouteRow& row : routeRows()) {
      built.push_back(buildPage(row));
    }
    return built;
  }();
  return pages;
}

routing::Page AppPages::unknownPage() {
  routing::Page page;
  page.name = QStringLiteral("/");
  page.builder = screenPage(QStringLiteral("SplashPage"));
  page.bindings.push_back(
      std::make_shared<RegisteredBinding>(QStringLiteral("SplashBinding"), BindingRequest{"/"}));
  return page;
}

routing::RouteTable AppPages::table() {
  routing::RouteTable table;
  for (const routing::Page& page : routes()) {
    table.add(page);
  }
  table.setUnknownPage(unknownPage());
  return table;
}

void AppPages::registerScreen(const QString& screenClass, routing::PageBuilder builder) {
  Registry& all = registry();
  all.screens.insert(screenClass, {std::move(builder), ++all.lastSerial});
}

void AppPages::registerBinding(const QString& bindingClass, BindingFactory factory) {
  Registry& all = registry();
  all.bindings.insert(bindingClass, {std::move(factory), ++all.lastSerial});
}

void AppPages::unregisterScreen(const QString& screenClass) {
  registry().screens.remove(screenClass);
}

void AppPages::unregisterBinding(const QString& bindingClass) {
  registry().bindings.remove(bindingClass);
}

routing::PageBuilder AppPages::screenBuilder(const QString& screenClass) {
  return registry().screens.value(screenClass).value;
}

AppPages::BindingFactory AppPages::bindingFactory(const QString& bindingClass) {
  return registry().bindings.value(bindingClass).value;
}

QString AppPages::screenOf(const QString& route) {
  const RouteRow* row = findRow(route);
  return row ? QString::fromLatin1(row->screen) : QString();
}

QStringList AppPages::bindingsOf(const QString& route) {
  const RouteRow* row = findRow(route);
  return row ? splitBindings(row->bindings) : QStringList();
}

QStringList AppPages::unavailableScreens() {
  QStringList screens;
  for (const RouteRow& row : routeRows()) {
    const QString screen = QString::fromLatin1(row.screen);
    if (!screenBuilder(screen) && !screens.contains(screen)) {
      screens.append(screen);
    }
  }
  return screens;
}

}  // namespace app_pages
