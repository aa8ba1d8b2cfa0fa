#pragma once

#include <QString>

namespace model {

// Texts of match names, titles, events and slot labels, read in the language of the current
// localisation at the moment they are shown (never stored).
enum class MatchText {
  tour,
  round,
  matchWord,
  tournamentTeam,
  homeSide,
  awaySide,
  openAge,
  emptyMatch,
  technicalResultShort,
  penaltyShort,
  placeMatchPrefix,
  placeMatchSuffix,
  placesMatchPrefix,
  placesMatchSuffix,
  fieldBadge,
  minuteShort,
  emptyEvent,
  sameGoalParticipants,
  winner,
  loser,
  playoffIncompleteData,
  playoffMissingNumber,
  playoffChangedWhileLoading,
  playoffNumberTaken,
};

[[nodiscard]] QString matchText(MatchText text);

// "match for 5 place" / "match for 5-8 places" in the current language.
[[nodiscard]] QString placeMatchText(int place);
[[nodiscard]] QString placesMatchText(int first, int last);

}  // namespace model
