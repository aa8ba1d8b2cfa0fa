#pragma once

#include "model/generated/match_event_additional_type_generated.h"

#include <QString>

#include <memory>

namespace model {

class MatchEventAdditionalType : public MatchEventAdditionalTypeGenerated {
 public:
  MatchEventAdditionalType();
  ~MatchEventAdditionalType() override;

  // The asset drawn for the type; empty for types without an icon of their own.
  [[nodiscard]] const QString& iconPath() const { return iconPath_; }
  void setIconPath(const QString& path) { iconPath_ = path; }

  // The predefined types with their localised names and icons (they hide the bare records of
  // the declaration, which carry only the fixed ids). freeKick has no name or icon here.
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> coolMoment();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> ballTake();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> tackle();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> dribbling();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> offside();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> cornerKick();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> save();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> shotOnGoal();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> shot();
  [[nodiscard]] static std::shared_ptr<MatchEventAdditionalType> pass();

 private:
  QString iconPath_;
};

}  // namespace model
