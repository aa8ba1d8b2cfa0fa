#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace routing {

// One navigation target, and once it is on a navigator's stack, one entry of it.
struct Route {
  // Unique within the process once the route entered a navigator (0 before): the owner of
  // the route's controllers.
  quint64 id = 0;
  // The table name of the page shown ("/match/:id"); the unknown-route page's name when
  // nothing matched.
  QString name;
  // As requested, with its query ("/match/42?tab=events").
  QString location;
  QString path;
  // Path parameters, then the query parameters that no path parameter hides.
  QMap<QString, QString> parameters;
  // The object handed over with the navigation.
  QVariant arguments;
  // False when the unknown-route page stands in for a location that matched no page.
  bool matched = true;

  [[nodiscard]] QString parameter(const QString& key) const { return parameters.value(key); }
};

}  // namespace routing
