#pragma once

#include <QString>

#include <memory>

namespace model {

class IndividualMatchItem;
class MatchItem;
class RuleSetItem;
class Tournament;
class TournamentStage;

// Where a match's or stage's rules are set. `inherited`: nothing on the match, the stage or
// the direct tournament; the rules come from main events, authors or the default.
enum class RuleSetOwnerLevel { match, stage, tournament, inherited };

// "RuleSetOwnerLevel.<member>".
[[nodiscard]] QString toString(RuleSetOwnerLevel level);

// The rule set in force. A rule set is always taken whole from the nearest level that names
// one (match, stage, tournament chain, author, built-in default); fields are never merged.
// Only cached records are read: an uncached level counts as absent, and a named but
// uncached rule set reads as an empty one. Never null.
[[nodiscard]] std::shared_ptr<const RuleSetItem> effectiveRulesOfMatch(const MatchItem& match);
[[nodiscard]] std::shared_ptr<const RuleSetItem> effectiveRulesOfIndividualMatch(
    const IndividualMatchItem& match);
[[nodiscard]] std::shared_ptr<const RuleSetItem> effectiveRulesOfStage(
    const TournamentStage& stage);
[[nodiscard]] std::shared_ptr<const RuleSetItem> effectiveRulesOfTournament(
    const Tournament& tournament);
// What the tournament and its main events name (their own rules first, then the nearest
// author's); null when none of them names any.
[[nodiscard]] std::shared_ptr<const RuleSetItem> effectiveRulesOfTournamentOrNull(
    const Tournament& tournament);

// Two periods of 45 minutes, goal assists on, one-minute time-outs. Without an id, never
// saved; one instance for the whole run, which callers must not change.
[[nodiscard]] std::shared_ptr<const RuleSetItem> defaultRuleSet();

[[nodiscard]] RuleSetOwnerLevel ruleSetOwnerLevelOfMatch(const MatchItem& match);
[[nodiscard]] RuleSetOwnerLevel ruleSetOwnerLevelOfStage(const TournamentStage& stage);

// Minutes a match occupies in a schedule slot: the regular periods with their half-time
// breaks and the after-match time (60 when the periods are not set).
[[nodiscard]] int matchSlotMinutes(const RuleSetItem& rules);

}  // namespace model
