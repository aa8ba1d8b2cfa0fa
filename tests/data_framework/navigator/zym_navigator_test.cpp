#include "data_framework/navigator/zym_navigator.h"

#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace zym {
namespace {

routing::Page labelPage(const QString& name) {
  routing::Page page;
  page.name = name;
  page.builder = [](const routing::Route& route) { return new QLabel(route.location); };
  return page;
}

// Keeps the pop result of a navigation nobody else waits for.
[[nodiscard]] QCoro::Task<> keepResult(QCoro::Task<QVariant> navigation,
                                       std::shared_ptr<std::optional<QVariant>> result) {
  *result = co_await std::move(navigation);
}

class ZymNavigatorTest : public ::testing::Test {
 protected:
  ZymNavigatorTest() {
    routing::RouteTable table;
    for (const char* name : {"/", "/home", "/list", "/match"}) {
      table.add(labelPage(QString::fromLatin1(name)));
    }
    navigator_ = std::make_unique<routing::Navigator>(std::move(table), registry_);
    ZymNavigator::instance().setNavigator(navigator_.get());
  }

  ~ZymNavigatorTest() override {
    navigator_.reset();
    QCoreApplication::processEvents();
  }

  // Shows `locations`, bottom first.
  void stack(const QStringList& locations) {
    [[maybe_unused]] auto reset = navigator_->offAll(locations.first());
    for (qsizetype i = 1; i < locations.size(); ++i) {
      [[maybe_unused]] auto pushed = navigator_->push(locations[i]);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(navigator_->depth(), locations.size());
  }

  [[nodiscard]] QStringList locations() const {
    QStringList result;
    for (const routing::Route& route : navigator_->routes()) {
      result.append(route.location);
    }
    return result;
  }

  testsupport::ScopedDataContext dataContext_;
  reactive::ControllerRegistry registry_;
  std::unique_ptr<routing::Navigator> navigator_;
};

TEST_F(ZymNavigatorTest, PushOpensTheItemPageWithItsIdAndHandsBackThePopResult) {
  stack({"/", "/list"});
  auto result = std::make_shared<std::optional<QVariant>>();
  auto waiting = keepResult(ZymNavigator::push("/match", QStringLiteral("7 a+b&c")), result);
  ASSERT_TRUE(testsupport::waitUntil([&] { return navigator_->depth() == 3; }));

  EXPECT_EQ(navigator_->top()->name, QStringLiteral("/match"));
  EXPECT_EQ(navigator_->top()->parameters, (QMap<QString, QString>{{"id", "7 a+b&c"}}));
  EXPECT_EQ(ZymNavigator::instance().currentRoute(), QStringLiteral("/match"));
  EXPECT_EQ(ZymNavigator::instance().previousRoute(), QStringLiteral("/list"));
  EXPECT_FALSE(result->has_value());

  ASSERT_TRUE(navigator_->pop(42));
  ASSERT_TRUE(testsupport::waitUntil([&] { return result->has_value(); }));
  EXPECT_EQ(**result, QVariant(42));
}

TEST_F(ZymNavigatorTest, ParametersHoldTheIdOnlyWhenOneIsGiven) {
  struct Case {
    std::optional<QString> id;
    QString location;
    QMap<QString, QString> parameters;
  };
  const Case cases[] = {
      {std::nullopt, "/match", {}},
      {QStringLiteral("42"), "/match?id=42", {{"id", "42"}}},
      {QString(), "/match?id=", {{"id", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location.toStdString());
    EXPECT_EQ(ZymNavigator::buildParameters(c.id), c.parameters);
    EXPECT_EQ(ZymNavigator::buildLocation("/match", c.id), c.location);
    stack({"/"});
    [[maybe_unused]] auto pushed = ZymNavigator::push("/match", c.id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigator_->depth() == 2; }));
    EXPECT_EQ(navigator_->top()->parameters, c.parameters);
  }
  EXPECT_EQ(ZymNavigator::buildLocation("/match?tab=events", QStringLiteral("5")),
            QStringLiteral("/match?tab=events&id=5"));
}

TEST_F(ZymNavigatorTest, GoReplacesTheCurrentRoute) {
  stack({"/", "/list"});
  [[maybe_unused]] auto going = ZymNavigator::go("/match", QStringLiteral("5"));
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return navigator_->currentLocation() == "/match?id=5"; }));
  EXPECT_EQ(locations(), (QStringList{"/", "/match?id=5"}));
}

TEST_F(ZymNavigatorTest, LastPageIsTheRootOrAPageRightOverIt) {
  struct Case {
    QStringList stack;
    bool last;
  };
  const Case cases[] = {
      {{"/"}, true},
      {{"/list"}, true},
      {{"/", "/list"}, true},
      {{"/list", "/match"}, false},
      {{"/list", "/match", "/"}, true},
      {{"/list?id=3", "/match?id=4"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stack.join(' ').toStdString());
    stack(c.stack);
    EXPECT_EQ(ZymNavigator::instance().isLastPage(), c.last);
  }
}

TEST_F(ZymNavigatorTest, PopOnTheRootRunsTheDefaultActionOrNothing) {
  stack({"/"});
  ZymNavigator::pop();
  EXPECT_EQ(locations(), QStringList{"/"});

  int defaults = 0;
  ZymNavigator::instance().setDefaultLastPageAction([&] { ++defaults; });
  ZymNavigator::pop();
  EXPECT_EQ(defaults, 1);

  int own = 0;
  ZymNavigator::pop(std::nullopt, [&] { ++own; });
  EXPECT_EQ(own, 1);
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(locations(), QStringList{"/"});
}

TEST_F(ZymNavigatorTest, BackOverTheRootGoesToTheGivenRouteThenRunsTheAction) {
  stack({"/", "/list"});
  QStringList seen;
  ZymNavigator::instance().back(QStringLiteral("/home"),
                                [&] { seen.append(navigator_->currentLocation()); });
  ASSERT_TRUE(testsupport::waitUntil([&] { return navigator_->currentLocation() == "/home"; }));
  EXPECT_EQ(locations(), (QStringList{"/", "/home"}));
  // The action runs without waiting for the navigation.
  EXPECT_EQ(seen.size(), 1);
}

TEST_F(ZymNavigatorTest, BackBelowTheTopClosesTheCurrentRouteOnly) {
  stack({"/list", "/match"});
  int actions = 0;
  ZymNavigator::instance().setDefaultLastPageAction([&] { ++actions; });
  ZymNavigator::pop(QStringLiteral("/home"));
  EXPECT_EQ(locations(), QStringList{"/list"});
  EXPECT_EQ(actions, 0);
}

TEST(ZymNavigatorWithoutNavigator, NavigationsEndAtOnceAndEveryPageIsTheLast) {
  ASSERT_EQ(routing::Navigator::active(), nullptr);
  ASSERT_EQ(ZymNavigator::instance().navigator(), nullptr);
  EXPECT_FALSE(testsupport::runTask(ZymNavigator::push("/match", QStringLiteral("1"))).isValid());
  EXPECT_TRUE(ZymNavigator::instance().isLastPage());
  EXPECT_TRUE(ZymNavigator::instance().currentRoute().isEmpty());
  int actions = 0;
  ZymNavigator::pop(std::nullopt, [&] { ++actions; });
  EXPECT_EQ(actions, 1);
}

}  // namespace
}  // namespace zym
