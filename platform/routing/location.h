#pragma once

#include <QMap>
#include <QString>

namespace routing {

// A location text split into its path and its decoded query parameters:
// "/match/42?tab=events" has the path "/match/42" and the query {tab: events}. A fragment
// ("#...") is dropped; of a repeated query key the last value counts.
struct Location {
  QString path;
  QMap<QString, QString> query;

  [[nodiscard]] static Location parse(const QString& text);
};

}  // namespace routing
