#include "model/team_item.h"

#include "model/record_rights.h"

namespace model {

TeamItem::~TeamItem() = default;

QStringList TeamItem::searchFieldList() const {
  return {QStringLiteral("stadiumId"), QStringLiteral("cityId"), QStringLiteral("name")};
}

std::optional<std::uint32_t> TeamItem::teamColorValue() const {
  const std::int64_t stored = teamColor();
  if (stored == 0) return std::nullopt;
  return static_cast<std::uint32_t>(stored);
}

void TeamItem::setTeamColorValue(std::optional<std::uint32_t> color) {
  setTeamColor(color ? static_cast<std::int64_t>(*color) : 0);
}

QString TeamItem::maxYearString() const {
  return maxPlayerYear() <= 1800 ? QString() : QString::number(maxPlayerYear());
}

QString TeamItem::toString() const {
  if (maxPlayerYear() > 2000) return name() + QLatin1Char(' ') + QString::number(maxPlayerYear());
  return name();
}

bool TeamItem::isFieldRequired(const QString& name) const { return name == QStringLiteral("name"); }

ObjRightsTable TeamItem::rights() const { return rightsOf(*this); }

QCoro::Task<> TeamItem::refreshRights() { return refreshRightsOf(weak_from_this().lock()); }

}  // namespace model
