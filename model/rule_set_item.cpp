#include "model/rule_set_item.h"

namespace model {

RuleSetItem::~RuleSetItem() = default;

void RuleSetItem::newRecord() {
  zym::ZymDataItem::newRecord();
  setManageGoalAssists(true);
  setTimeOutDuration(1);
}

bool RuleSetItem::pointsDiffer(const RuleSetItem& a, const RuleSetItem& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  return a.pointsForWinningMainTime() != b.pointsForWinningMainTime() ||
         a.pointsForDrawMainTime() != b.pointsForDrawMainTime() ||
         a.pointsForLosingMainTime() != b.pointsForLosingMainTime() ||
         a.pointsForWinningPenalty() != b.pointsForWinningPenalty() ||
         a.pointsForLosingPenalty() != b.pointsForLosingPenalty();
}

bool RuleSetItem::hasSeparatePenaltyScoring() const {
  if (isEmpty() || !penaltySeries()) return false;
  if (pointsForWinningPenalty() < 1 && pointsForLosingPenalty() < 1) return false;
  return pointsForWinningPenalty() != pointsForWinningMainTime() ||
         pointsForLosingPenalty() != pointsForLosingMainTime();
}

}  // namespace model
