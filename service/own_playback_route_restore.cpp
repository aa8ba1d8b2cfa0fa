#include "service/own_playback_route_restore.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>

namespace service {

std::optional<QString> OwnPlaybackRouteRestore::capture(const QString& routeName,
                                                        const QMap<QString, QString>& parameters,
                                                        const QVariant&) {
  if (routeName != QLatin1String(kRoute)) return std::nullopt;
  static const QRegularExpression guid(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  const QString own = parameters.value(QStringLiteral("own")).trimmed();
  const QString start = parameters.value(QStringLiteral("start")).trimmed();
  if (!guid.match(own).hasMatch()) return std::nullopt;
  if (start != QStringLiteral("live") &&
      (start.size() > 64 || !QDateTime::fromString(start, Qt::ISODateWithMs).isValid())) {
    return std::nullopt;
  }
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("own"), own);
  query.addQueryItem(QStringLiteral("start"), start);
  return QLatin1String(kRoute) + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

}  // namespace service
