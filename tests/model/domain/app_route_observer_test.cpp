#include "tests/support/event_loop.h"

#include "model/app_route_observer.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/routing/page.h"
#include "platform/routing/route_table.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

routing::Page page(const QString& name) {
  routing::Page made;
  made.name = name;
  made.builder = [name](const routing::Route&) { return new QLabel(name); };
  return made;
}

TEST(AppRouteObserver, EveryPopAndAClosedEditorNotifyAfterTheFrame) {
  reactive::ControllerRegistry registry;
  routing::RouteTable table;
  table.add(page("/"));
  table.add(page("/lineup_edit"));
  auto navigator = std::make_unique<routing::Navigator>(std::move(table), registry);
  auto& observer = model::AppRouteObserver::instance();
  observer.observe(*navigator);
  int notified = 0;
  const auto connection =
      QObject::connect(&observer, &model::AppRouteObserver::changed, [&] { ++notified; });

  (void)navigator->offAll("/");
  (void)navigator->push("/lineup_edit");
  testsupport::spinFor(std::chrono::milliseconds(20));
  EXPECT_EQ(notified, 0);  // pushes are no closed edit pages

  ASSERT_TRUE(navigator->pop());
  EXPECT_EQ(notified, 0);  // not inside the pop itself
  ASSERT_TRUE(testsupport::waitUntil([&] { return notified == 1; }));

  observer.editingClosed();
  ASSERT_TRUE(testsupport::waitUntil([&] { return notified == 2; }));
  QObject::disconnect(connection);
  navigator.reset();
  QCoreApplication::processEvents();
}

}  // namespace
