#include "model/data_controller/link_texts.h"

#include <QRegularExpression>

namespace model::link_texts {

bool isGuid(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  return text.size() == 36 && pattern.match(text).hasMatch();
}

bool isObjectGuid(const QString& text) {
  return isGuid(text) && text != QStringLiteral("00000000-0000-0000-0000-000000000000");
}

QString boundedValue(const QString& value) {
  const QString trimmed = value.trimmed();
  return trimmed.size() > kMaxValueLength ? QString() : trimmed;
}

bool isDirectLinkName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{3,32}$"));
  return pattern.match(name).hasMatch();
}

bool isAppRoute(const QString& route) {
  static const QRegularExpression pattern(
      QStringLiteral("^/[A-Za-z0-9_\\-/]*(\\?[A-Za-z0-9_\\-.=&%]*)?$"));
  return route.size() <= kMaxValueLength && !route.contains(QStringLiteral("..")) &&
         !route.startsWith(QStringLiteral("//")) && pattern.match(route).hasMatch();
}

}  // namespace model::link_texts
