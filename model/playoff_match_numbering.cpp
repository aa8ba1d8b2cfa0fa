#include "model/playoff_match_numbering.h"

#include "data_framework/records/zym_enum.h"
#include "model/id_text.h"
#include "model/match_item.h"
#include "model/match_texts.h"

#include <set>

namespace model {

namespace {

int legOf(const MatchItem& match) {
  const std::int64_t leg = match.tourNumber();
  return leg < 1 ? 1 : static_cast<int>(leg);
}

std::int64_t roundOf(const MatchItem& match) {
  return playoffStoredEnumValue(match, QStringLiteral("tournamentRound"));
}

// Numbers held by the other live matches of the same stage, round and leg.
std::set<int> numbersInUse(const MatchItem& match,
                           const std::vector<std::shared_ptr<MatchItem>>& stageMatches) {
  std::set<int> used;
  const std::int64_t round = roundOf(match);
  const int leg = legOf(match);
  for (const auto& other : stageMatches) {
    if (!other || other.get() == &match || other->id() == match.id()) continue;
    if (other->docState() == zym::ZymDataItemDocState::deleted) continue;
    if (other->tournamentStageId() != match.tournamentStageId()) continue;
    if (roundOf(*other) != round || legOf(*other) != leg) continue;
    if (other->matchNumber() >= 1) used.insert(static_cast<int>(other->matchNumber()));
  }
  return used;
}

int smallestFree(const std::set<int>& used) {
  int number = 1;
  while (used.contains(number)) ++number;
  return number;
}

PlayoffNumberResolution renumbered(int typed, int number) {
  PlayoffNumberResolution result{number, {}};
  if (typed >= 1 && typed != number) {
    result.notice = matchText(MatchText::playoffNumberTaken).arg(typed).arg(number);
  }
  return result;
}

}  // namespace

QString toString(PlayoffNumberProblem problem) {
  switch (problem) {
    case PlayoffNumberProblem::incompleteData:
      return QStringLiteral("PlayoffNumberProblem.incompleteData");
    case PlayoffNumberProblem::missingNumber:
      return QStringLiteral("PlayoffNumberProblem.missingNumber");
    case PlayoffNumberProblem::changedWhileLoading:
      return QStringLiteral("PlayoffNumberProblem.changedWhileLoading");
  }
  return {};
}

QString playoffNumberProblemMessage(PlayoffNumberProblem problem) {
  switch (problem) {
    case PlayoffNumberProblem::incompleteData:
      return matchText(MatchText::playoffIncompleteData);
    case PlayoffNumberProblem::missingNumber:
      return matchText(MatchText::playoffMissingNumber);
    case PlayoffNumberProblem::changedWhileLoading:
      return matchText(MatchText::playoffChangedWhileLoading);
  }
  return {};
}

PlayoffNumberException::PlayoffNumberException(PlayoffNumberProblem problem)
    : std::runtime_error(toString(problem).toStdString()), problem_(problem) {}

std::int64_t playoffStoredEnumValue(const zym::ZymDataItem& item, const QString& field) {
  const zym::ZymValue value = item.getFieldValue(field);
  if (const auto* number = value.intIf()) return *number;
  if (const auto* real = value.doubleIf()) return static_cast<std::int64_t>(*real);
  if (const auto* text = value.stringIf()) return text->toLongLong();
  return 0;
}

int playoffRoundCapacity(std::int64_t roundValue) {
  if (roundValue == 1 || roundValue == 9) return 1;
  if (roundValue >= 2 && roundValue <= 8) return 1 << (roundValue - 1);
  return 0;
}

bool playoffNumberExceedsRoundCapacity(const MatchItem& match) {
  const int capacity = playoffRoundCapacity(roundOf(match));
  return capacity > 0 && match.matchNumber() > capacity;
}

PlayoffNumberResolution resolvePlayoffMatchNumber(
    const MatchItem& match, bool numberRequired, bool roundChanged,
    const std::vector<std::shared_ptr<MatchItem>>& stageMatches, bool stageMatchesRead) {
  const int typed = static_cast<int>(match.matchNumber());
  const int capacity = playoffRoundCapacity(roundOf(match));
  const bool isNew = match.state() == zym::ZymDataItemState::create;

  if (typed >= 1 && !roundChanged && !isNew) {
    // An existing match keeps its number, unless the stage was read and another match of the
    // same round and leg already holds it (a number typed over an existing one).
    if (stageMatchesRead && capacity > 0) {
      const std::set<int> used = numbersInUse(match, stageMatches);
      if (used.contains(typed)) return renumbered(typed, smallestFree(used));
    }
    return {typed, {}};
  }
  if ((isNew || roundChanged) && capacity > 0) {
    if (!stageMatchesRead) throw PlayoffNumberException(PlayoffNumberProblem::incompleteData);
    const std::set<int> used = numbersInUse(match, stageMatches);
    if (typed >= 1 && typed <= capacity && !used.contains(typed)) return {typed, {}};
    // May exceed the capacity; the capacity check reports that separately.
    return renumbered(typed, smallestFree(used));
  }
  if (numberRequired) {
    throw PlayoffNumberException(PlayoffNumberProblem::missingNumber);
  }
  return {typed, {}};
}

}  // namespace model
