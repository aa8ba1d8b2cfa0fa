#include "model/tournament_team.h"

#include "model/team_item.h"
#include "model/tournament.h"

namespace model {

TournamentTeam::~TournamentTeam() = default;

QString TournamentTeam::getteamname() const {
  return additionalName().isEmpty() ? team()->name() : additionalName();
}

QString TournamentTeam::toString() const {
  if (!additionalName().isEmpty()) return additionalName();
  const auto referenced = team();
  if (!referenced->isEmpty()) return referenced->name();
  if (playerIndex() == 0) return QStringLiteral("Participant not selected");
  return QStringLiteral("Tournament Team") + QLatin1Char(' ') + QString::number(playerIndex());
}

bool TournamentTeam::shouldShowMaxAgePlate() const {
  const std::int64_t limit = tournament()->maxAge();
  const std::int64_t year = team()->maxPlayerYear();
  if (limit != 0) return showMaxAge() && year != limit;
  return year != 0;
}

}  // namespace model
