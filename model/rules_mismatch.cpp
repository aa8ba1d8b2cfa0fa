#include "model/rules_mismatch.h"

#include "model/enums/e_access_rights.h"
#include "model/id_text.h"
#include "model/match_item.h"
#include "model/rule_set_item.h"
#include "model/rules_mismatch_access.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"

namespace model {
namespace {

bool extraTimeDiffers(const RuleSetItem& a, const RuleSetItem& b) {
  const bool aUses = a.extraTimeCount() > 0;
  const bool bUses = b.extraTimeCount() > 0;
  if (aUses != bUses) return true;
  return aUses && (a.extraTimeCount() != b.extraTimeCount() ||
                   a.extraTimeDuration() != b.extraTimeDuration());
}

bool penaltySeriesDiffers(const RuleSetItem& a, const RuleSetItem& b) {
  if (a.penaltySeries() != b.penaltySeries()) return true;
  return a.penaltySeries() && a.penaltyKickCount() != b.penaltyKickCount();
}

bool timeOutDiffers(const RuleSetItem& a, const RuleSetItem& b) {
  if (a.enableTimeOut() != b.enableTimeOut()) return true;
  return a.enableTimeOut() &&
         (a.timeOutCount() != b.timeOutCount() || a.timeOutDuration() != b.timeOutDuration());
}

// A reference field that the last read carried and that names a record.
bool loadedRealId(const zym::ZymDataItem& item, const QString& field, QString* id) {
  if (item.fieldValues().isUnrequested(field)) return false;
  const QString value = item.stringValue(field);
  if (!holdsId(value)) return false;
  *id = value;
  return true;
}

bool isKnownOwner(const zym::ZymDataItem* item, const QString& userId) {
  if (!item || item->isEmpty() || !item->findField(QStringLiteral("userId"))) return false;
  QString owner;
  return loadedRealId(*item, QStringLiteral("userId"), &owner) && owner == userId;
}

bool grantsWrite(const ObjRightsTable& table) {
  for (const ObjRight& row : table.rows) {
    if (row.granted && row.right && row.right->value() == EAccessRights::write()->value()) {
      return true;
    }
  }
  return false;
}

}  // namespace

QString fieldName(RulesGameField field) {
  switch (field) {
    case RulesGameField::periods:
      return QStringLiteral("periods");
    case RulesGameField::extraTime:
      return QStringLiteral("extraTime");
    case RulesGameField::penaltySeries:
      return QStringLiteral("penaltySeries");
    case RulesGameField::fouls:
      return QStringLiteral("fouls");
    case RulesGameField::reverseSub:
      return QStringLiteral("reverseSub");
    case RulesGameField::timeOut:
      return QStringLiteral("timeOut");
    case RulesGameField::sendoffs:
      return QStringLiteral("sendoffs");
    case RulesGameField::netTime:
      return QStringLiteral("netTime");
    case RulesGameField::countdown:
      break;
  }
  return QStringLiteral("countdown");
}

QString toString(RulesGameField field) {
  return QStringLiteral("RulesGameField.") + fieldName(field);
}

std::vector<RulesGameField> gameRulesDifferences(const RuleSetItem& a, const RuleSetItem& b) {
  std::vector<RulesGameField> out;
  if (a.isEmpty() || b.isEmpty() || &a == &b || a.id() == b.id()) return out;
  if (a.totalPeriods() != b.totalPeriods() || a.periodDuration() != b.periodDuration()) {
    out.push_back(RulesGameField::periods);
  }
  if (extraTimeDiffers(a, b)) out.push_back(RulesGameField::extraTime);
  if (penaltySeriesDiffers(a, b)) out.push_back(RulesGameField::penaltySeries);
  if (a.enableFouls() != b.enableFouls()) out.push_back(RulesGameField::fouls);
  if (a.reverseSub() != b.reverseSub()) out.push_back(RulesGameField::reverseSub);
  if (timeOutDiffers(a, b)) out.push_back(RulesGameField::timeOut);
  if (a.enableSendoffs() != b.enableSendoffs()) out.push_back(RulesGameField::sendoffs);
  if (a.enableNetTime() != b.enableNetTime()) out.push_back(RulesGameField::netTime);
  if (a.enableCountdown() != b.enableCountdown()) out.push_back(RulesGameField::countdown);
  return out;
}

std::optional<MatchRulesMismatch> matchRulesMismatch(const MatchItem& match) {
  const auto tournament = match.tournament();
  if (tournament->isEmpty()) return std::nullopt;
  const auto stage = std::dynamic_pointer_cast<TournamentStage>(
      match.getReferentOrNull(QStringLiteral("tournamentStageId")));
  // Compare only once the stage is loaded, or the stage's own rules would be missed.
  if (holdsId(match.tournamentStageId()) && (!stage || stage->isEmpty())) return std::nullopt;

  const RuleSetOwnerLevel matchLevel = ruleSetOwnerLevelOfMatch(match);
  if (matchLevel != RuleSetOwnerLevel::match && matchLevel != RuleSetOwnerLevel::stage) {
    return std::nullopt;
  }

  std::shared_ptr<const RuleSetItem> reference;
  RuleSetOwnerLevel referenceLevel = RuleSetOwnerLevel::tournament;
  if (stage && !stage->isEmpty() && ruleSetOwnerLevelOfStage(*stage) == RuleSetOwnerLevel::stage) {
    reference = effectiveRulesOfStage(*stage);
    referenceLevel = RuleSetOwnerLevel::stage;
  } else {
    reference = effectiveRulesOfTournamentOrNull(*tournament);
    if (!reference) return std::nullopt;
  }

  const auto own = effectiveRulesOfMatch(match);
  std::vector<RulesGameField> differences = gameRulesDifferences(*own, *reference);
  if (differences.empty()) return std::nullopt;
  return MatchRulesMismatch{std::move(differences), own, reference, referenceLevel, matchLevel};
}

bool canOfferRulesMismatchWarning(const QString& userId, const std::vector<ObjRightsTable>& rights,
                                  const MatchItem& match, const MatchRulesMismatch& mismatch) {
  if (!holdsId(userId) || match.isEmpty()) return false;
  QString tournamentId;
  QString stageId;
  const bool hasTournament = loadedRealId(match, QStringLiteral("tournamentId"), &tournamentId);
  const bool hasStage = loadedRealId(match, QStringLiteral("tournamentStageId"), &stageId);

  for (const ObjRightsTable& table : rights) {
    if (!table.object || !grantsWrite(table)) continue;
    const bool isTournament = hasTournament &&
                              std::dynamic_pointer_cast<Tournament>(table.object) &&
                              table.object->id() == tournamentId;
    const bool isStage = hasStage && std::dynamic_pointer_cast<TournamentStage>(table.object) &&
                         table.object->id() == stageId;
    if (isTournament || isStage) return true;
  }

  const zym::ZymDataItemPtr tournament =
      hasTournament ? match.getReferentOrNull(QStringLiteral("tournamentId")) : nullptr;
  const zym::ZymDataItemPtr stage =
      hasStage ? match.getReferentOrNull(QStringLiteral("tournamentStageId")) : nullptr;
  const std::initializer_list<const zym::ZymDataItem*> candidates = {
      tournament.get(), stage.get(), mismatch.matchRules.get(), mismatch.referenceRules.get()};
  for (const zym::ZymDataItem* candidate : candidates) {
    if (isKnownOwner(candidate, userId)) return true;
  }
  return false;
}

}  // namespace model
