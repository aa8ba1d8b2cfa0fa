#pragma once

#include "model/generated/stadium_rent_time_generated.h"
#include "model/time_period.h"

#include <QString>

#include <optional>

namespace model {

// The organiser's planning period (stadium rent time).
class StadiumRentTime : public StadiumRentTimeGenerated {
 public:
  // ---- Calendar dates and planning periods ----
  // dateBegin to the last minute (23:59) of dateEnd's day; empty when dateEnd lies before
  // dateBegin's day.
  [[nodiscard]] DateTimePeriod period() const;
  [[nodiscard]] TimeOfDayPeriod timePeriod() const;
  [[nodiscard]] TimeOfDay timeFrom() const { return TimeOfDay::of(timeBegin()); }
  [[nodiscard]] TimeOfDay timeTo() const { return TimeOfDay::of(timeEnd()); }
  // Stored as today's local date at the given time.
  void setTimeFrom(TimeOfDay time);
  void setTimeTo(TimeOfDay time);

  // Kept within 1..10.
  [[nodiscard]] std::int64_t defaultMatchesPerTeam() const;
  void setDefaultMatchesPerTeam(std::int64_t value);

  // Not stored on the server: the minimal interval between matches, 1..120 minutes.
  [[nodiscard]] int minIntervalMinutes() const { return minIntervalMinutes_; }
  void setMinIntervalMinutes(int minutes);

  // Whole weeks around the period; `firstDay` is the first day of the week (0 = Monday ..
  // 6 = Sunday), by default that of the current language.
  [[nodiscard]] datetime::DateTime firstDayOfPeriod(std::optional<int> firstDay = {}) const;
  [[nodiscard]] datetime::DateTime nextFisrtDayOfPeriod(std::optional<int> firstDay = {}) const;
  [[nodiscard]] DateTimePeriod weeksPeriod(std::optional<int> firstDay = {}) const;
  // "dd.MM.yyyy - dd.MM.yyyy", one date when both are the same day, "Not set" (localised)
  // when neither date is from 2000 on.
  [[nodiscard]] QString periodFormatted() const;

 private:
  int minIntervalMinutes_ = 10;
};

}  // namespace model
