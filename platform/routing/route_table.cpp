#include "platform/routing/route_table.h"

#include "platform/routing/location.h"
#include "platform/routing/not_found_page.h"
#include "platform/runtime/errors.h"

namespace routing {
namespace {

Page defaultUnknownPage() {
  Page page;
  page.name = QStringLiteral("/not-found");
  page.builder = [](const Route& route) { return new NotFoundPage(route.location); };
  return page;
}

}  // namespace

RouteTable::RouteTable() : unknown_(std::make_shared<const Page>(defaultUnknownPage())) {}

void RouteTable::add(Page page) {
  if (!page.name.startsWith(QLatin1Char('/'))) {
    throw runtime::ArgumentError(QStringLiteral("route name must begin with \"/\": ") + page.name);
  }
  if (!page.builder) {
    throw runtime::ArgumentError(QStringLiteral("route has no page builder: ") + page.name);
  }
  for (const Entry& entry : entries_) {
    if (entry.page->name == page.name) {
      throw runtime::ArgumentError(QStringLiteral("route is already in the table: ") + page.name);
    }
  }
  RoutePattern pattern(page.name);
  entries_.push_back(Entry{std::move(pattern), std::make_shared<const Page>(std::move(page))});
}

void RouteTable::setUnknownPage(Page page) {
  if (!page.builder) {
    throw runtime::ArgumentError(QStringLiteral("unknown-route page has no builder"));
  }
  unknown_ = std::make_shared<const Page>(std::move(page));
}

RouteMatch RouteTable::match(const QString& location, const QVariant& arguments) const {
  const Location parsed = Location::parse(location);
  const Entry* best = nullptr;
  QMap<QString, QString> parameters;
  for (const Entry& entry : entries_) {
    if (best && entry.pattern.literalCount() <= best->pattern.literalCount()) {
      continue;
    }
    if (auto found = entry.pattern.match(parsed.path)) {
      best = &entry;
      parameters = std::move(*found);
    }
  }
  RouteMatch result;
  result.page = best ? best->page : unknown_;
  result.route.name = result.page->name;
  result.route.location = location;
  result.route.path = parsed.path;
  result.route.arguments = arguments;
  result.route.matched = best != nullptr;
  result.route.parameters = parsed.query;
  result.route.parameters.insert(parameters);
  return result;
}

QStringList RouteTable::names() const {
  QStringList names;
  for (const Entry& entry : entries_) {
    names.append(entry.page->name);
  }
  return names;
}

}  // namespace routing
