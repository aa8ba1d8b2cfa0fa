#include "platform/routing/route_table.h"
#include "platform/routing/location.h"
#include "platform/runtime/errors.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace routing {
namespace {

Page page(const QString& name) {
  return Page{name, [](const Route& route) { return new QLabel(route.name); }, {}, {}, true};
}

RouteTable table() {
  RouteTable table;
  for (const char* name :
       {"/", "/match", "/match/:id", "/match/new", "/u/:name", "/team/:id/player/:player"}) {
    table.add(page(QString::fromLatin1(name)));
  }
  return table;
}

TEST(RouteTableTest, MatchesNamesParametersAndQueries) {
  using Parameters = QMap<QString, QString>;
  struct Case {
    QString location;
    QString name;
    Parameters parameters;
    bool matched;
  };
  const Case cases[] = {
      {"/", "/", {}, true},
      {"/match", "/match", {}, true},
      {"/match/", "/match", {}, true},
      {"/match/42", "/match/:id", {{"id", "42"}}, true},
      {"/match/new", "/match/new", {}, true},  // the literal page wins over the parameter
      {"/match/42?tab=events&q=a%20b#top",
       "/match/:id",
       {{"id", "42"}, {"tab", "events"}, {"q", "a b"}},
       true},
      {"/match/42?id=7", "/match/:id", {{"id", "42"}}, true},  // the path parameter hides the query
      {"/u/J%C3%BCrgen", "/u/:name", {{"name", QString::fromUtf8("Jürgen")}}, true},
      {"/team/3/player/9", "/team/:id/player/:player", {{"id", "3"}, {"player", "9"}}, true},
      {"/Match/42", "/not-found", {}, false},  // letter case counts
      {"/match/42/extra", "/not-found", {}, false},
      {"/nowhere?x=1", "/not-found", {{"x", "1"}}, false},
  };
  const RouteTable routes = table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location.toStdString());
    const RouteMatch match = routes.match(c.location, 5);
    EXPECT_EQ(match.route.name, c.name);
    EXPECT_EQ(match.page->name, c.name);
    EXPECT_EQ(match.route.parameters, c.parameters);
    EXPECT_EQ(match.route.matched, c.matched);
    EXPECT_EQ(match.route.location, c.location);
    EXPECT_EQ(match.route.arguments, QVariant(5));
  }
}

TEST(RouteTableTest, RefusesBadPages) {
  RouteTable routes = table();
  EXPECT_THROW(routes.add(page("/match")), runtime::ArgumentError);
  EXPECT_THROW(routes.add(page("match")), runtime::ArgumentError);
  EXPECT_THROW(routes.add(Page{"/empty", nullptr, {}, {}, true}), runtime::ArgumentError);
  EXPECT_EQ(routes.names().size(), 6);
}

TEST(RouteTableTest, UnknownPageCanBeReplaced) {
  RouteTable routes = table();
  routes.setUnknownPage(page("/splash"));

  const RouteMatch match = routes.match("/lost");

  EXPECT_EQ(match.route.name, QStringLiteral("/splash"));
  EXPECT_FALSE(match.route.matched);
  EXPECT_EQ(match.route.path, QStringLiteral("/lost"));
}

TEST(LocationTest, SplitsPathAndDecodedQuery) {
  const Location location = Location::parse("/a/b?x=1&y=%2Fz&x=2&empty=");
  EXPECT_EQ(location.path, QStringLiteral("/a/b"));
  EXPECT_EQ(location.query, (QMap<QString, QString>{{"x", "2"}, {"y", "/z"}, {"empty", ""}}));
}

}  // namespace
}  // namespace routing
