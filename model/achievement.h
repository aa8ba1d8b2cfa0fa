#pragma once

// The common view of a player's achievements, whatever record holds them.

#include "data_framework/records/zym_data_item.h"
#include "platform/datetime/date_time.h"

#include <QString>

#include <memory>

namespace model {

// A kind of achievement (an achievement type or a best-player nomination).
class AchievementTyped {
 public:
  virtual ~AchievementTyped() = default;
  [[nodiscard]] virtual QString achievementName() const = 0;
};

class Achievement {
 public:
  virtual ~Achievement() = default;
  [[nodiscard]] virtual zym::ZymDataItemPtr achievementOwner() const = 0;
  [[nodiscard]] virtual std::shared_ptr<AchievementTyped> achievementKind() const = 0;
  [[nodiscard]] virtual datetime::DateTime firstDateOfAchievement() const = 0;
  [[nodiscard]] virtual datetime::DateTime lastDateOfAchievement() const = 0;
};

}  // namespace model
