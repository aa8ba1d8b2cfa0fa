#pragma once

#include "data_framework/records/zym_value.h"

#include <QCoroTask>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

namespace model {

class RuleSetItem;
class Tournament;

// Rule values by field name: every field of the rule set but "id", "ownerId", "userId" and
// "name"; a field the last read left out is left out here too.
using RuleValues = QMap<QString, zym::ZymValue>;
[[nodiscard]] RuleValues ruleSetValues(const RuleSetItem& rules);

// One saved change of a tournament's rule set, for offering to carry it to the stages and
// matches below.
class TournamentRuleChange {
 public:
  TournamentRuleChange(RuleValues before, const RuleSetItem& saved, QString tournamentId,
                       QString tournamentName);

  [[nodiscard]] const QString& tournamentId() const { return tournamentId_; }
  [[nodiscard]] const QString& tournamentName() const { return tournamentName_; }
  [[nodiscard]] const RuleValues& before() const { return before_; }
  [[nodiscard]] const RuleValues& after() const { return after_; }
  [[nodiscard]] const std::shared_ptr<const RuleSetItem>& saved() const { return saved_; }
  [[nodiscard]] bool changed() const { return before_ != after_; }
  // A copy of the saved rules with a new identity, to attach to another owner.
  [[nodiscard]] std::shared_ptr<RuleSetItem> createCopy() const;

 private:
  QString tournamentId_;
  QString tournamentName_;
  RuleValues before_;
  std::shared_ptr<const RuleSetItem> saved_;
  RuleValues after_;
};

// One tournament picker open at a time: a second pick while one is open gets none.
class TournamentFamilySelection {
 public:
  // The picker of the tournament's family (the tournament and its child tournaments); it
  // answers the chosen one, or null.
  using Picker = std::function<QCoro::Task<std::shared_ptr<Tournament>>(
      std::shared_ptr<Tournament> tournament)>;

  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] QCoro::Task<std::shared_ptr<Tournament>> select(
      Picker picker, std::shared_ptr<Tournament> tournament);

 private:
  bool busy_ = false;
};

// A tournament's id and name, as a one-row read of those two fields gives them.
struct TournamentName {
  QString id;
  QString name;
};

}  // namespace model
