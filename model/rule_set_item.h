#pragma once

#include "model/generated/rule_set_item_generated.h"

namespace model {

class RuleSetItem final : public RuleSetItemGenerated {
 public:
  ~RuleSetItem() override;

  // -- Rule sets --
  // A new rule set counts goal assists and gives one-minute time-outs unless told otherwise.
  void newRecord();
  // Whether the five points values differ; false when either side is empty, so a stage
  // without rules of its own never reads as differing.
  [[nodiscard]] static bool pointsDiffer(const RuleSetItem& a, const RuleSetItem& b);
  // A shoot-out decides draws and gives points other than the regulation win and loss, so
  // standings need shoot-out columns.
  [[nodiscard]] bool hasSeparatePenaltyScoring() const;
};

}  // namespace model
