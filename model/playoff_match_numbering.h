#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zym {
class ZymDataItem;
}

namespace model {

class MatchItem;

enum class PlayoffNumberProblem { incompleteData, missingNumber, changedWhileLoading };
[[nodiscard]] QString toString(PlayoffNumberProblem problem);
// The localised message the numbering guard shows for the problem.
[[nodiscard]] QString playoffNumberProblemMessage(PlayoffNumberProblem problem);

class PlayoffNumberException final : public std::runtime_error {
 public:
  explicit PlayoffNumberException(PlayoffNumberProblem problem);
  [[nodiscard]] PlayoffNumberProblem problem() const { return problem_; }
  [[nodiscard]] QString message() const { return playoffNumberProblemMessage(problem_); }

 private:
  PlayoffNumberProblem problem_;
};

// The integer of a field: the value of an enumeration field, or the stored integer.
[[nodiscard]] std::int64_t playoffStoredEnumValue(const zym::ZymDataItem& item,
                                                  const QString& field);
// The most matches a round can hold: 1 for the final and the third-place match, 2 to the
// power of (value - 1) for semifinal to 1/128, 0 (not numbered) for anything else.
[[nodiscard]] int playoffRoundCapacity(std::int64_t roundValue);
[[nodiscard]] bool playoffNumberExceedsRoundCapacity(const MatchItem& match);

// The number to store and, when the number typed by hand was already held by another match of
// the same stage, round and leg, the message to show the user about the new number.
struct PlayoffNumberResolution {
  int number = 0;
  QString notice;
};

// May throw PlayoffNumberException; the match is left unchanged.
[[nodiscard]] PlayoffNumberResolution resolvePlayoffMatchNumber(
    const MatchItem& match, bool numberRequired, bool roundChanged,
    const std::vector<std::shared_ptr<MatchItem>>& stageMatches, bool stageMatchesRead);

}  // namespace model
