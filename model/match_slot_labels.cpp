#include "model/match_slot_labels.h"

#include "data_framework/records/zym_data_client.h"
#include "model/enums/e_tournament_round.h"
#include "model/id_text.h"
#include "model/match_item.h"
#include "model/match_texts.h"
#include "model/playoff_match_numbering.h"
#include "model/tournament_group.h"
#include "model/tournament_stage.h"
#include "model/tournament_team.h"
#include "model/tournament_team_movement_rules_item.h"

namespace model {

namespace {

constexpr std::int64_t kRoundEmpty = 0;
constexpr std::int64_t kRulesRound = 0;
constexpr std::int64_t kRulesPlayOff = 1;

bool loaded(const zym::ZymDataItem& item, const QString& field) {
  return !item.fieldValues().isUnrequested(field);
}

bool loaded(const zym::ZymDataItem& item, std::initializer_list<const char*> fields) {
  for (const char* field : fields) {
    if (!loaded(item, QString::fromLatin1(field))) return false;
  }
  return true;
}

std::int64_t intOf(const zym::ZymDataItem& item, const char* field) {
  return playoffStoredEnumValue(item, QString::fromLatin1(field));
}

QString teamIdField(bool away) {
  return away ? QStringLiteral("teamAwayId") : QStringLiteral("teamHomeId");
}

QString tournamentTeamIdField(bool away) {
  return away ? QStringLiteral("tournamentTeamAwayId") : QStringLiteral("tournamentTeamHomeId");
}

bool sideIdentityLoaded(const MatchItem& match, bool away) {
  return loaded(match, teamIdField(away)) && loaded(match, tournamentTeamIdField(away));
}

std::shared_ptr<TournamentTeam> cachedTournamentTeam(const MatchItem& match, bool away) {
  return std::dynamic_pointer_cast<TournamentTeam>(
      match.getReferentOrNull(tournamentTeamIdField(away)));
}

bool ruleFeedsSide(const TournamentTeamMovementRulesItem& rule, const MatchItem& match, bool away) {
  if (!loaded(rule, {"newStageId", "newRound", "newMatchNumber", "newTeamIsHome"})) return false;
  if (rule.docState() == zym::ZymDataItemDocState::deleted) return false;
  return rule.newStageId() == match.tournamentStageId() &&
         intOf(rule, "newRound") == intOf(match, "tournamentRound") &&
         rule.newMatchNumber() == match.matchNumber() && rule.newTeamIsHome() == !away;
}

}  // namespace

void attachMatchSlotRules(const std::vector<std::shared_ptr<MatchItem>>& matches,
                          const MovementRuleList& rules) {
  for (const auto& match : matches) {
    if (!match) continue;
    MovementRuleList own;
    for (const auto& rule : rules) {
      if (rule && rule->newStageId() == match->tournamentStageId()) own.push_back(rule);
    }
    match->setSlotRules(std::move(own));
  }
}

bool isPlayoffMatchSlot(const MatchItem& match) {
  if (!loaded(match, {"tournamentStageId", "tournamentRound", "matchNumber"})) return false;
  if (!holdsId(match.tournamentStageId()) || match.matchNumber() <= 0) return false;
  const auto stage = std::dynamic_pointer_cast<TournamentStage>(
      match.getReferentOrNull(QStringLiteral("tournamentStageId")));
  if (stage && !stage->isEmpty() && loaded(*stage, QStringLiteral("tournamentRules"))) {
    if (intOf(*stage, "tournamentRules") != kRulesPlayOff) return false;
  }
  return intOf(match, "tournamentRound") != kRoundEmpty;
}

bool matchSideIsResolved(const MatchItem& match, bool away) {
  if (!sideIdentityLoaded(match, away)) return true;
  if (holdsId(match.stringValue(teamIdField(away)))) return true;
  if (!holdsId(match.stringValue(tournamentTeamIdField(away)))) return false;
  const auto team = cachedTournamentTeam(match, away);
  if (!team || !loaded(*team, QStringLiteral("teamId"))) return true;
  if (loaded(*team, QStringLiteral("additionalName")) && !holdsId(team->teamId()) &&
      team->additionalName().trimmed().isEmpty()) {
    return false;
  }
  return true;
}

bool matchSideHasTeam(const MatchItem& match, bool away) {
  if (!sideIdentityLoaded(match, away)) return true;
  if (holdsId(match.stringValue(teamIdField(away)))) return true;
  if (!holdsId(match.stringValue(tournamentTeamIdField(away)))) return false;
  const auto team = cachedTournamentTeam(match, away);
  if (team && loaded(*team, QStringLiteral("teamId"))) return holdsId(team->teamId());
  return true;
}

QString matchSlotSourceLabel(const MatchItem& match, bool away) {
  if (!isPlayoffMatchSlot(match) || matchSideIsResolved(match, away)) return {};
  MovementRuleList candidates;
  if (match.slotRules()) {
    candidates = *match.slotRules();
  } else {
    auto& client = zym::ZymDataClient::client();
    const zym::ZymItemType type = zym::ZymItemType::of<TournamentTeamMovementRulesItem>();
    for (const QString& id : client.getCachedItemIds(type)) {
      if (auto rule = client.getItemsFromCacheTyped<TournamentTeamMovementRulesItem>(id)) {
        candidates.push_back(std::move(rule));
      }
    }
  }
  const TournamentTeamMovementRulesItem* found = nullptr;
  for (const auto& rule : candidates) {
    if (!rule || !ruleFeedsSide(*rule, match, away)) continue;
    if (found != nullptr) return {};  // several rules feed one side: a data error, no label
    found = rule.get();
  }
  return found != nullptr ? movementRuleSourceLabel(*found) : QString();
}

QString movementRuleSourceLabel(const TournamentTeamMovementRulesItem& rule) {
  if (!loaded(rule, QStringLiteral("oldStageId"))) return {};
  const auto stage = std::dynamic_pointer_cast<TournamentStage>(
      rule.getReferentOrNull(QStringLiteral("oldStageId")));
  if (!stage || stage->isEmpty() || !loaded(*stage, {"name", "tournamentRules"})) return {};
  if (intOf(*stage, "tournamentRules") == kRulesRound) {
    if (!loaded(rule, {"oldGroupId", "oldPlaceInGroup"})) return {};
    QString groupName;
    const auto group = std::dynamic_pointer_cast<TournamentGroup>(
        rule.getReferentOrNull(QStringLiteral("oldGroupId")));
    if (group && loaded(*group, QStringLiteral("name"))) groupName = group->name();
    return (stage->name() + QLatin1Char('\n') + groupName + QLatin1Char(' ') +
            QString::number(rule.oldPlaceInGroup()))
        .trimmed();
  }
  if (!loaded(rule, {"oldRound", "oldMatchNumber", "oldTeamIsWinner"})) return {};
  const auto round = ETournamentRound::fromValue(intOf(rule, "oldRound"));
  const QString outcome = matchText(rule.oldTeamIsWinner() ? MatchText::winner : MatchText::loser);
  return stage->name() + QLatin1Char('\n') + (round ? round->name() : QString()) +
         QLatin1Char(' ') + QString::number(rule.oldMatchNumber()) + QLatin1Char(' ') + outcome;
}

QString matchUnresolvedSideLabel(const MatchItem& match, bool away) {
  if (!isPlayoffMatchSlot(match) || matchSideHasTeam(match, away)) return {};
  const auto team = cachedTournamentTeam(match, away);
  if (team && loaded(*team, QStringLiteral("additionalName"))) {
    const QString name = team->additionalName().trimmed();
    if (!name.isEmpty()) return name;
  }
  return matchSlotSourceLabel(match, away);
}

bool matchTournamentApplicationsApplicable(const MatchItem& match) {
  if (!isPlayoffMatchSlot(match)) return true;
  if (matchSideHasTeam(match, false) && matchSideHasTeam(match, true)) return true;
  for (const bool away : {false, true}) {
    if (!matchSideHasTeam(match, away)) continue;
    const auto team = cachedTournamentTeam(match, away);
    if (!team || !loaded(*team, QStringLiteral("tournamentApplicationId")) ||
        !holdsId(team->tournamentApplicationId())) {
      return true;
    }
  }
  return false;
}

}  // namespace model
