#include "model/match_roster_selection.h"

#include "data_framework/query/zym_data_request_params.h"
#include "model/id_text.h"
#include "model/player_item.h"
#include "model/squad_dates.h"
#include "model/tournament_application.h"
#include "model/tournament_application_player_table.h"

#include <QHash>
#include <QSet>

namespace model {
namespace {

QString actionName(RosterToggleAction action) {
  switch (action) {
    case RosterToggleAction::selectAll:
      return QStringLiteral("selectAll");
    case RosterToggleAction::clearAll:
      return QStringLiteral("clearAll");
    case RosterToggleAction::none:
      break;
  }
  return QStringLiteral("none");
}

bool dayIsAfter(const datetime::DateTime& value, const datetime::DateTime& day) {
  return startOfLocalDay(value).isAfter(startOfLocalDay(day));
}

}  // namespace

bool rosterRowIsSelectable(const datetime::DateTime& dateLeft, const datetime::DateTime& matchDate,
                           const datetime::DateTime& playerDateJoined,
                           const datetime::DateTime& rowDateJoined) {
  if (hasLeftSquadBy(dateLeft, matchDate)) return false;
  if (dayIsAfter(rowDateJoined, matchDate)) return false;
  return !dayIsAfter(playerDateJoined, matchDate);
}

std::vector<std::shared_ptr<PlayerItem>> selectableApplicationPlayers(
    const TournamentApplication& application, const datetime::DateTime& matchDate) {
  std::vector<std::shared_ptr<PlayerItem>> out;
  for (const auto& row : application.players().rows()) {
    auto player = row->player();
    if (rosterRowIsSelectable(row->dateLeft(), matchDate, player->dateJoined(),
                              row->dateJoined())) {
      out.push_back(std::move(player));
    }
  }
  return out;
}

bool RosterToggleState::operator==(const RosterToggleState& other) const {
  if (action != other.action || missingIds.size() != other.missingIds.size()) return false;
  for (const QString& id : missingIds) {
    if (!other.missingIds.contains(id)) return false;
  }
  return true;
}

QString RosterToggleState::toString() const {
  return QStringLiteral("RosterToggleState(action: ") + actionName(action) +
         QStringLiteral(", missingIds: [") + missingIds.join(QStringLiteral(", ")) +
         QStringLiteral("])");
}

std::size_t qHash(const RosterToggleState& state, std::size_t seed) {
  std::size_t ids = 0;
  for (const QString& id : state.missingIds) ids += ::qHash(id);  // order-independent
  return ::qHashMulti(seed, static_cast<int>(state.action), ids);
}

const RosterToggleState& rosterToggleNone() {
  static const RosterToggleState none{};
  return none;
}

RosterToggleState rosterToggleState(const QStringList& applicationIds,
                                    const QStringList& addableIds) {
  QSet<QString> applied;
  for (const QString& id : applicationIds) {
    if (holdsId(id)) applied.insert(id);
  }
  QSet<QString> seen;
  QStringList missing;
  for (const QString& id : addableIds) {
    if (!holdsId(id) || seen.contains(id)) continue;
    seen.insert(id);
    if (!applied.contains(id)) missing.push_back(id);
  }
  if (seen.isEmpty()) return rosterToggleNone();
  return {missing.isEmpty() ? RosterToggleAction::clearAll : RosterToggleAction::selectAll,
          missing};
}

void addCurrentTeamRosterFilter(zym::ZymDataRequestParams& params) {
  // Rows whose leaving date is unset (before 1900) are current too: the same reading as
  // hasLeftSquadBy, so the request and the pickers agree.
  zym::ZymCompare stillIn(zym::ZymLogicalOperator::Or);
  stillIn.add(QStringLiteral("dateLeft"), endOfLocalDay(datetime::DateTime::now()),
              zym::ZymComparisonOperator::Greater);
  stillIn.add(QStringLiteral("dateLeft"), datetime::DateTime::local(1900, 1, 1),
              zym::ZymComparisonOperator::Less);
  params.compare().add(QStringLiteral("dateLeft"), std::move(stillIn));
}

}  // namespace model
