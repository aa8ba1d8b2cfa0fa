#pragma once

#include "platform/routing/page.h"
#include "platform/routing/route_match.h"
#include "platform/routing/route_pattern.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace routing {

// The named pages of a navigator. A location matches the page whose name fits its path;
// when several fit, the one with more literal segments wins, then the one added first. A
// location that fits none gets the unknown-route page (a plain "page not found" unless set).
class RouteTable final {
 public:
  RouteTable();

  // Throws runtime::ArgumentError for a name that does not begin with "/", a name already
  // in the table, or a page without a builder.
  void add(Page page);
  void setUnknownPage(Page page);

  [[nodiscard]] RouteMatch match(const QString& location, const QVariant& arguments = {}) const;

  [[nodiscard]] QStringList names() const;

 private:
  struct Entry {
    RoutePattern pattern;
    std::shared_ptr<const Page> page;
  };

  std::vector<Entry> entries_;
  std::shared_ptr<const Page> unknown_;
};

}  // namespace routing
