#include "platform/routing/route_pattern.h"

#include <QUrl>

namespace routing {

RoutePattern::RoutePattern(const QString& name) {
  for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const bool parameter = part.startsWith(QLatin1Char(':')) && part.size() > 1;
    segments_.append(Segment{parameter ? part.mid(1) : part, parameter});
    literalCount_ += parameter ? 0 : 1;
  }
}

std::optional<QMap<QString, QString>> RoutePattern::match(const QString& path) const {
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parts.size() != segments_.size()) {
    return std::nullopt;
  }
  QMap<QString, QString> parameters;
  for (qsizetype index = 0; index < parts.size(); ++index) {
    const Segment& segment = segments_[index];
    if (segment.parameter) {
      parameters.insert(segment.text, QUrl::fromPercentEncoding(parts[index].toUtf8()));
    } else if (segment.text != parts[index]) {
      return std::nullopt;
    }
  }
  return parameters;
}

}  // namespace routing
