#include "platform/routing/location.h"

#include <QUrlQuery>

namespace routing {

Location Location::parse(const QString& text) {
  QString rest = text.section(QLatin1Char('#'), 0, 0);
  Location location;
  const qsizetype mark = rest.indexOf(QLatin1Char('?'));
  location.path = mark < 0 ? rest : rest.left(mark);
  if (mark >= 0) {
    const QUrlQuery query(rest.mid(mark + 1));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
      location.query.insert(key, value);
    }
  }
  return location;
}

}  // namespace routing
