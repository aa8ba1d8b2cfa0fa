#include "model/match_player_numbers.h"

#include "model/id_text.h"
#include "model/match_application.h"
#include "model/match_application_player_table.h"
#include "model/player_item.h"
#include "model/squad_dates.h"
#include "model/team_item.h"
#include "model/team_item_footballers_table.h"
#include "model/tournament_application.h"
#include "model/tournament_application_player_table.h"
#include "model/tournament_team.h"

#include <algorithm>
#include <deque>

namespace model {
namespace {

constexpr std::size_t kRememberedMatches = 4;

std::deque<MatchPlayerNumbers>& remembered() {
  static std::deque<MatchPlayerNumbers> tables;
  return tables;
}

void store(QHash<QString, int>& numbers, const QString& playerId, std::int64_t number) {
  if (!holdsId(playerId) || number == 0 || numbers.contains(playerId)) return;
  numbers.insert(playerId, static_cast<int>(number));
}

template <class Application>
std::vector<std::shared_ptr<Application>> fullestFirst(
    std::vector<std::shared_ptr<Application>> applications) {
  std::erase(applications, nullptr);
  std::stable_sort(applications.begin(), applications.end(), [](const auto& a, const auto& b) {
    return a->players().rows().size() > b->players().rows().size();
  });
  return applications;
}

}  // namespace

MatchPlayerNumbers MatchPlayerNumbers::build(const MatchApplicationList& matchApplications,
                                             const datetime::DateTime& matchDate,
                                             const QString& matchId,
                                             const TournamentApplicationList& applications,
                                             const TeamList& teams) {
  MatchPlayerNumbers out;
  out.matchId_ = matchId;
  MatchApplicationList ofMatch;
  for (const auto& application : matchApplications) {
    if (application && application->matchId() == matchId) ofMatch.push_back(application);
  }
  auto& fromMatch =
      out.numbers_[static_cast<std::size_t>(MatchPlayerNumberSource::matchApplication)];
  for (const auto& application : fullestFirst(ofMatch)) {
    for (const auto& row : application->players().rows()) {
      store(fromMatch, row->playerId(), row->tShirtNumber());
    }
  }
  auto& fromTournament =
      out.numbers_[static_cast<std::size_t>(MatchPlayerNumberSource::tournamentApplication)];
  for (const auto& application : fullestFirst(applications)) {
    for (const auto& row : application->players().rows()) {
      if (hasLeftSquadBy(row->dateLeft(), matchDate)) continue;
      store(fromTournament, row->playerId(), row->tShirtNumber());
    }
  }
  auto& fromRoster = out.numbers_[static_cast<std::size_t>(MatchPlayerNumberSource::teamRoster)];
  for (const auto& team : teams) {
    if (!team) continue;
    for (const auto& row : team->footballersTable().rows()) {
      store(fromRoster, row->playerId(), row->tShirtNumber());
    }
  }
  return out;
}

std::optional<MatchPlayerNumbers::Lookup> MatchPlayerNumbers::lookup(
    const PlayerItem& player) const {
  if (!holdsId(player.id())) return std::nullopt;
  const QString mainId = player.mainPlayerId();
  for (const MatchPlayerNumberSource source :
       {MatchPlayerNumberSource::matchApplication, MatchPlayerNumberSource::tournamentApplication,
        MatchPlayerNumberSource::teamRoster}) {
    const QHash<QString, int>& table = numbers(source);
    if (const auto own = table.constFind(player.id()); own != table.constEnd()) {
      return Lookup{*own, source};
    }
    if (holdsId(mainId)) {
      if (const auto main = table.constFind(mainId); main != table.constEnd()) {
        return Lookup{*main, source};
      }
    }
  }
  return std::nullopt;
}

int MatchPlayerNumbers::numberOf(const PlayerItem& player) const {
  const auto found = lookup(player);
  return found ? found->first : 0;
}

void MatchPlayerNumbers::remember(const MatchPlayerNumbers& table) {
  if (!holdsId(table.matchId_)) return;
  auto& tables = remembered();
  std::erase_if(tables, [&](const MatchPlayerNumbers& t) { return t.matchId_ == table.matchId_; });
  tables.push_back(table);
  while (tables.size() > kRememberedMatches) tables.pop_front();
}

std::optional<MatchPlayerNumbers> MatchPlayerNumbers::known(const QString& matchId) {
  for (const MatchPlayerNumbers& table : remembered()) {
    if (table.matchId_ == matchId) return table;
  }
  return std::nullopt;
}

void MatchPlayerNumbers::forgetAllRemembered() { remembered().clear(); }

LineupShirtNumbers LineupShirtNumbers::fromMatchApplications(
    const MatchApplicationList& matchApplications, Fallback fallback,
    const datetime::DateTime& matchDate, const QString& matchId,
    const TournamentApplicationList& applications) {
  LineupShirtNumbers out;
  out.matchId_ = matchId;
  out.fallback_ = std::move(fallback);
  out.numbers_ = MatchPlayerNumbers::build(matchApplications, matchDate, matchId, applications, {});
  return out;
}

int LineupShirtNumbers::of(const PlayerItem& player) const {
  const auto found = numbers_.lookup(player);
  if (found && found->second == MatchPlayerNumberSource::matchApplication) return found->first;
  if (fallback_) {
    if (const auto number = fallback_(player); number && *number != 0) return *number;
  }
  if (found) return found->first;
  return static_cast<int>(player.tShirtNumber());
}

int matchApplicationNumber(const MatchApplicationList& applications, const PlayerItem& player,
                           const QString& matchId) {
  if (player.id().isEmpty()) return 0;
  const QString team = player.teamId();
  const auto ownTeam = [&](const MatchApplication& application) {
    if (team.isEmpty()) return false;
    return application.teamId() == team || application.tournamentTeam()->teamId() == team;
  };
  MatchApplicationList ordered;
  MatchApplicationList others;
  for (const auto& application : applications) {
    if (!application || application->matchId() != matchId) continue;
    (ownTeam(*application) ? ordered : others).push_back(application);
  }
  ordered.insert(ordered.end(), others.begin(), others.end());
  for (const auto& application : ordered) {
    for (const auto& row : application->players().rows()) {
      if (row->playerId() == player.id() && row->tShirtNumber() != 0) {
        return static_cast<int>(row->tShirtNumber());
      }
    }
  }
  return 0;
}

}  // namespace model
