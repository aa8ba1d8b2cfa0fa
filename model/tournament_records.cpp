#include "model/tournament_records.h"

#include "model/rule_set_item.h"
#include "model/tournament.h"

namespace model {

RuleValues ruleSetValues(const RuleSetItem& rules) {
  RuleValues out;
  for (const auto& field : rules.fieldList()) {
    const QString& name = field->name();
    if (name == QStringLiteral("id") || name == QStringLiteral("ownerId") ||
        name == QStringLiteral("userId") || name == QStringLiteral("name")) {
      continue;
    }
    if (rules.fieldValues().isUnrequested(name)) continue;
    out.insert(name, rules.getFieldValue(name));
  }
  return out;
}

TournamentRuleChange::TournamentRuleChange(RuleValues before, const RuleSetItem& saved,
                                           QString tournamentId, QString tournamentName)
    : tournamentId_(std::move(tournamentId)),
      tournamentName_(std::move(tournamentName)),
      before_(std::move(before)),
      saved_(saved.cloneAs<RuleSetItem>()),
      after_(ruleSetValues(*saved_)) {}

std::shared_ptr<RuleSetItem> TournamentRuleChange::createCopy() const {
  return saved_->cloneAs<RuleSetItem>(true);
}

QCoro::Task<std::shared_ptr<Tournament>> TournamentFamilySelection::select(
    Picker picker, std::shared_ptr<Tournament> tournament) {
  if (busy_ || !picker) co_return std::shared_ptr<Tournament>();
  busy_ = true;
  std::shared_ptr<Tournament> chosen;
  try {
    chosen = co_await picker(std::move(tournament));
  } catch (...) {
    busy_ = false;
    throw;
  }
  busy_ = false;
  co_return chosen;
}

}  // namespace model
