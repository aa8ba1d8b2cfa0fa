#include "model/opponent_application_guard.h"

#include "data_framework/records/zym_data_client.h"
#include "model/id_text.h"
#include "model/match_item.h"
#include "model/team_item.h"
#include "model/tournament_team.h"

#include <optional>

namespace model {
namespace {

// A reference is set when its id part, trimmed, is neither empty nor the all-zero GUID.
bool isSet(const QString& reference) { return zym::zymReferenceIsSet(reference); }

bool sameId(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The stored reference as the record holds it: the all-zero GUID for a stored null or an
// unloaded field; none when the record holds nothing for it.
std::optional<QString> knownReferenceId(const zym::ZymDataItem& item, const QString& field) {
  if (item.fieldValues().isUnrequested(field)) return QString::fromLatin1(zym::kZymEmptyGuid);
  const zym::ZymValue* value = item.fieldValues().find(field);
  if (!value) return std::nullopt;
  if (value->isNull()) return QString::fromLatin1(zym::kZymEmptyGuid);
  return value->toText();
}

template <class T>
std::shared_ptr<T> cachedOrNull(const QString& id) {
  if (!zym::zymReferenceIsSet(id)) return nullptr;
  return zym::ZymDataClient::client().getItemsFromCacheTyped<T>(idPart(id).trimmed());
}

std::shared_ptr<TeamItem> sideTeam(const MatchItem& match, bool home) {
  const QString ttField =
      home ? QStringLiteral("tournamentTeamHomeId") : QStringLiteral("tournamentTeamAwayId");
  const auto ttId = knownReferenceId(match, ttField);
  if (!ttId) return nullptr;
  if (isSet(*ttId)) {
    const auto tournamentTeam = cachedOrNull<TournamentTeam>(*ttId);
    if (!tournamentTeam) return nullptr;
    const auto teamId = knownReferenceId(*tournamentTeam, QStringLiteral("teamId"));
    if (!teamId) return nullptr;
    if (isSet(*teamId)) return cachedOrNull<TeamItem>(*teamId);
  }
  const QString teamId = home ? match.teamHomeId() : match.teamAwayId();
  return isSet(teamId) ? cachedOrNull<TeamItem>(teamId) : nullptr;
}

}  // namespace

QString toString(ApplicationCardTap tap) {
  switch (tap) {
    case ApplicationCardTap::add:
      return QStringLiteral("ApplicationCardTap.add");
    case ApplicationCardTap::remove:
      return QStringLiteral("ApplicationCardTap.remove");
    case ApplicationCardTap::refuseOpponent:
      break;
  }
  return QStringLiteral("ApplicationCardTap.refuseOpponent");
}

OpponentApplicationGuard::OpponentApplicationGuard(const QHash<QString, QString>& mainProfileOf,
                                                   const QStringList& opponentPlayerIds, bool off)
    : off_(off) {
  for (const QString& id : opponentPlayerIds) {
    if (!isSet(id)) continue;
    applied_.insert(id);
    const QString main = mainProfileOf.value(id);
    if (isSet(main)) applied_.insert(main);
  }
}

bool OpponentApplicationGuard::isAppliedForOpponent(const QString& mainProfileId,
                                                    const QString& playerId) const {
  if (!isSet(playerId)) return false;
  if (applied_.contains(playerId)) return true;
  return isSet(mainProfileId) && applied_.contains(mainProfileId);
}

bool OpponentApplicationGuard::blocksAdding(bool selectedForThisSide, const QString& mainProfileId,
                                            const QString& playerId, bool savedForThisSide) const {
  if (off_ || selectedForThisSide || savedForThisSide) return false;
  return isAppliedForOpponent(mainProfileId, playerId);
}

bool matchSidesShareClub(const MatchItem& match) {
  const auto home = sideTeam(match, true);
  const auto away = sideTeam(match, false);
  if (!home || !away) return false;
  if (sameId(home->id(), away->id())) return true;
  return isSet(home->clubId()) && isSet(away->clubId()) && sameId(home->clubId(), away->clubId());
}

}  // namespace model
