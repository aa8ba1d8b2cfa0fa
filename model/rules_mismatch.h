#pragma once

#include "model/effective_rules.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace model {

class MatchItem;
class RuleSetItem;

// The rule groups that matter on the field, in the order they are compared.
enum class RulesGameField {
  periods,
  extraTime,
  penaltySeries,
  fouls,
  reverseSub,
  timeOut,
  sendoffs,
  netTime,
  countdown
};

// The member name, as the match page's diagnostics name the field.
[[nodiscard]] QString fieldName(RulesGameField field);
// "RulesGameField.<member>".
[[nodiscard]] QString toString(RulesGameField field);

struct MatchRulesMismatch {
  std::vector<RulesGameField> differences;  // never empty
  std::shared_ptr<const RuleSetItem> matchRules;
  std::shared_ptr<const RuleSetItem> referenceRules;
  RuleSetOwnerLevel referenceLevel = RuleSetOwnerLevel::tournament;  // stage or tournament
  RuleSetOwnerLevel matchLevel = RuleSetOwnerLevel::match;           // match or stage
};

// The groups in which the match's rules differ from the other rules. Nothing when either is
// empty or both are the same record: breaks, substitutions, players and points never count.
[[nodiscard]] std::vector<RulesGameField> gameRulesDifferences(const RuleSetItem& matchRules,
                                                               const RuleSetItem& other);

// What to warn about before the first period of a match with rules of its own; none when the
// rules agree, when the match has no rules of its own, or while its stage is not loaded yet.
// A match is never compared with the built-in default.
[[nodiscard]] std::optional<MatchRulesMismatch> matchRulesMismatch(const MatchItem& match);

}  // namespace model
