#include "model/effective_rules.h"

#include "model/id_text.h"
#include "model/individual_match_item.h"
#include "model/match_item.h"
#include "model/rule_set_item.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "model/user_item.h"

#include <QSet>

#include <functional>

namespace model {
namespace {

// The all-zero GUID is the server's "none", so it names no rule set either.
bool namesRules(const QString& ruleSetId) { return holdsId(ruleSetId); }

// The author's own rule set, or null when the author names none.
std::shared_ptr<const RuleSetItem> authorRules(const QString& userId,
                                               const std::shared_ptr<UserItem>& user) {
  if (!holdsId(userId) || !user || !namesRules(user->ruleSetId())) return nullptr;
  return user->ruleSet();
}

std::shared_ptr<const RuleSetItem> matchLevelRules(
    const QString& ruleSetId, const std::function<std::shared_ptr<RuleSetItem>()>& ownRules,
    const TournamentStage& stage, const Tournament& tournament) {
  if (namesRules(ruleSetId)) return ownRules();
  if (!stage.isEmpty()) return effectiveRulesOfStage(stage);
  return effectiveRulesOfTournament(tournament);
}

}  // namespace

QString toString(RuleSetOwnerLevel level) {
  switch (level) {
    case RuleSetOwnerLevel::match:
      return QStringLiteral("RuleSetOwnerLevel.match");
    case RuleSetOwnerLevel::stage:
      return QStringLiteral("RuleSetOwnerLevel.stage");
    case RuleSetOwnerLevel::tournament:
      return QStringLiteral("RuleSetOwnerLevel.tournament");
    case RuleSetOwnerLevel::inherited:
      break;
  }
  return QStringLiteral("RuleSetOwnerLevel.inherited");
}

std::shared_ptr<const RuleSetItem> defaultRuleSet() {
  static const std::shared_ptr<const RuleSetItem> rules = [] {
    auto made = std::make_shared<RuleSetItem>();
    made->setTotalPeriods(2);
    made->setPeriodDuration(45);
    made->setManageGoalAssists(true);
    made->setTimeOutDuration(1);
    return std::shared_ptr<const RuleSetItem>(std::move(made));
  }();
  return rules;
}

std::shared_ptr<const RuleSetItem> effectiveRulesOfMatch(const MatchItem& match) {
  return matchLevelRules(
      match.ruleSetId(), [&match] { return match.ruleSet(); }, *match.tournamentStage(),
      *match.tournament());
}

std::shared_ptr<const RuleSetItem> effectiveRulesOfIndividualMatch(
    const IndividualMatchItem& match) {
  return matchLevelRules(
      match.ruleSetId(), [&match] { return match.ruleSet(); }, *match.tournamentStage(),
      *match.tournament());
}

std::shared_ptr<const RuleSetItem> effectiveRulesOfStage(const TournamentStage& stage) {
  if (namesRules(stage.ruleSetId())) return stage.ruleSet();
  if (auto chain = effectiveRulesOfTournamentOrNull(*stage.tournament())) return chain;
  if (auto author = authorRules(stage.userId(), stage.user())) return author;
  return defaultRuleSet();
}

std::shared_ptr<const RuleSetItem> effectiveRulesOfTournament(const Tournament& tournament) {
  if (auto chain = effectiveRulesOfTournamentOrNull(tournament)) return chain;
  return defaultRuleSet();
}

std::shared_ptr<const RuleSetItem> effectiveRulesOfTournamentOrNull(const Tournament& tournament) {
  QSet<QString> visited;
  std::shared_ptr<const RuleSetItem> nearestAuthor;
  // Held so the chain's records outlive the walk even when the cache drops them meanwhile.
  std::shared_ptr<Tournament> holder;
  const Tournament* current = &tournament;
  while (current && !current->isEmpty()) {
    // A cycle of main-event links ends the walk instead of looping.
    if (visited.contains(current->id())) break;
    visited.insert(current->id());
    if (namesRules(current->ruleSetId())) return current->ruleSet();
    if (!nearestAuthor) nearestAuthor = authorRules(current->userId(), current->user());
    holder = current->mainTournament();
    current = holder.get();
  }
  return nearestAuthor;
}

RuleSetOwnerLevel ruleSetOwnerLevelOfStage(const TournamentStage& stage) {
  const QString tournamentRules = stage.tournament()->ruleSetId();
  if (namesRules(stage.ruleSetId())) {
    return stage.ruleSetId() == tournamentRules ? RuleSetOwnerLevel::tournament
                                                : RuleSetOwnerLevel::stage;
  }
  return namesRules(tournamentRules) ? RuleSetOwnerLevel::tournament : RuleSetOwnerLevel::inherited;
}

RuleSetOwnerLevel ruleSetOwnerLevelOfMatch(const MatchItem& match) {
  const QString stageRules = match.tournamentStage()->ruleSetId();
  const QString tournamentRules = match.tournament()->ruleSetId();
  if (namesRules(match.ruleSetId())) {
    if (match.ruleSetId() == stageRules) return RuleSetOwnerLevel::stage;
    if (match.ruleSetId() == tournamentRules) return RuleSetOwnerLevel::tournament;
    return RuleSetOwnerLevel::match;
  }
  if (namesRules(stageRules)) return RuleSetOwnerLevel::stage;
  if (namesRules(tournamentRules)) return RuleSetOwnerLevel::tournament;
  return RuleSetOwnerLevel::inherited;
}

int matchSlotMinutes(const RuleSetItem& rules) {
  const std::int64_t periods = rules.totalPeriods();
  const std::int64_t duration = rules.periodDuration();
  if (periods <= 0 || duration <= 0) return 60;
  const std::int64_t pause =
      rules.breakDurationHalftime() >= 1 ? rules.breakDurationHalftime() : 10;
  return static_cast<int>(periods * duration + pause * (periods - 1) + rules.afterMatchDuration());
}

}  // namespace model
