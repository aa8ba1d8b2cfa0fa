#pragma once

// One comparable score per player from the rates scouts and trial referees give by criterion.

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace model {

class ParticipantRatingDocTable;
class ScoutPlayerRatingMatchDocTable;
class ScoutPlayerRatingRulesItemTable;

// The maximum rate and the weight of one criterion.
struct CriterionScale {
  double maxRate = 0;
  double weight = 0;
};

// The rate given for one criterion.
struct CriterionScore {
  QString criterionId;
  double rate = 0;
};

using CriterionScales = std::map<QString, CriterionScale>;

struct ScoutRatingScore {
  // Sum over the rated criteria of rate / maxRate * weight.
  double weightedScore = 0;
  // Sum of the weights of the rated criteria.
  double totalWeight = 0;

  // None while nothing was rated.
  [[nodiscard]] std::optional<double> ratio() const;

  // The scales of the rule rows with a criterion; a weight not above 0 counts as maxRate, a
  // later row of a criterion replaces an earlier one.
  [[nodiscard]] static CriterionScales scalesOf(
      const std::vector<std::shared_ptr<ScoutPlayerRatingRulesItemTable>>& rows);
  // Rates of 0 or less, unknown criteria and criteria without a maximum are left out; a rate
  // above the maximum counts as the maximum.
  [[nodiscard]] static ScoutRatingScore of(const CriterionScales& scales,
                                           const std::vector<CriterionScore>& scores);
  [[nodiscard]] static ScoutRatingScore forParticipant(
      const std::vector<std::shared_ptr<ParticipantRatingDocTable>>& rows,
      const CriterionScales& scales);
  [[nodiscard]] static ScoutRatingScore forPlayer(
      const std::vector<std::shared_ptr<ScoutPlayerRatingMatchDocTable>>& rows,
      const CriterionScales& scales);
  // One score per individual player, in the order each player first occurs; rows without a
  // player are left out.
  [[nodiscard]] static std::vector<std::pair<QString, ScoutRatingScore>> forTournament(
      const std::vector<std::shared_ptr<ScoutPlayerRatingMatchDocTable>>& rows,
      const CriterionScales& scales);
};

}  // namespace model
