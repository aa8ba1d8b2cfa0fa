#pragma once

// Small decisions several screens share: the club team a club's tournament registration uses,
// whether a player card is followed through its main card, and a broadcast screen's activity
// line.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace model {

class PlayerItem;

// Reuse one of the club's teams, or make a new one with this birth year of its oldest players.
struct ClubTeamPlan {
  bool reuseExisting = false;
  std::optional<int> birthYear;
};

// Reuse when the club has a team; otherwise a new team of the chosen (else the default) year.
[[nodiscard]] ClubTeamPlan planClubTeamForTournament(std::optional<int> chosenBirthYear,
                                                     int existingTeamCount, int defaultBirthYear);
// The first team named like the club (trimmed, any case), else the first team (0).
[[nodiscard]] int indexOfClubTeamToReuse(const QString& clubName, const QStringList& teamNames);

// The followed-players list's view of a card's main card. Its own namespace: the player
// profile has a mainProfileIdOf of its own that falls back to the card itself.
namespace followed_players {

// The id of the card's main card, when it names one.
[[nodiscard]] std::optional<QString> mainProfileIdOf(const PlayerItem& card);
// Whether the card has a main card other than itself that the test says is followed.
[[nodiscard]] bool isCoveredByMainProfileSubscription(
    const PlayerItem& card, const std::function<bool(const QString& mainId)>& isFollowed);

}  // namespace followed_players

// "<label>: <text>", the text alone without a label, the fallback when the text is blank.
[[nodiscard]] QString screenActivityLine(const QString& label, const QString& text,
                                         const QString& fallback);

}  // namespace model
