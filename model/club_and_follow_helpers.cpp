// Club teams, followed players, standings and screens.

#include "model/club_and_follow_helpers.h"

#include "model/id_text.h"
#include "model/individual_match_item.h"
#include "model/individual_tournament_player.h"
#include "model/model_services.h"
#include "model/player_item.h"
#include "model/tournament_application_player_table.h"
#include "model/tournament_standing.h"
#include "model/tournament_standing_table.h"

#include <algorithm>

namespace model {

ClubTeamPlan planClubTeamForTournament(std::optional<int> chosenBirthYear, int existingTeamCount,
                                       int defaultBirthYear) {
  if (existingTeamCount > 0) return {true, std::nullopt};
  return {false, chosenBirthYear.value_or(defaultBirthYear)};
}

int indexOfClubTeamToReuse(const QString& clubName, const QStringList& teamNames) {
  const QString club = clubName.trimmed().toLower();
  if (club.isEmpty()) return 0;
  for (int i = 0; i < teamNames.size(); ++i) {
    if (teamNames[i].trimmed().toLower() == club) return i;
  }
  return 0;
}

namespace followed_players {

std::optional<QString> mainProfileIdOf(const PlayerItem& card) {
  const QString mainId = idPart(card.mainPlayerId()).trimmed();
  if (mainId.isEmpty() || mainId == kEmptyGuid) return std::nullopt;
  return mainId;
}

bool isCoveredByMainProfileSubscription(const PlayerItem& card,
                                        const std::function<bool(const QString&)>& isFollowed) {
  const std::optional<QString> mainId = mainProfileIdOf(card);
  if (!mainId || *mainId == card.id() || !isFollowed) return false;
  return isFollowed(*mainId);
}

}  // namespace followed_players

QString screenActivityLine(const QString& label, const QString& text, const QString& fallback) {
  if (text.trimmed().isEmpty()) return fallback;
  if (!label.trimmed().isEmpty()) return label + QStringLiteral(": ") + text;
  return text;
}

std::vector<std::shared_ptr<TournamentStandingTable>> TournamentStanding::rowsSortedByPosition()
    const {
  std::vector<std::shared_ptr<TournamentStandingTable>> rows = table().rows();
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->position() < b->position(); });
  return rows;
}

reactive::Observable<int>* IndividualMatchItem::valueNotifier() const {
  const auto& notifierOf = ModelServices::current().individualMatchTimeNotifier;
  return notifierOf ? notifierOf(id()) : nullptr;
}

QString IndividualTournamentPlayer::toString() const {
  return player()->toString() + QStringLiteral(" - ") + id();
}

QString TournamentApplicationPlayerTable::toString() const {
  // The card's full name: last, first and second name joined as they are.
  const std::shared_ptr<PlayerItem> card = player();
  return card->lastName() + QLatin1Char(' ') + card->firstName() + QLatin1Char(' ') +
         card->secondName();
}

}  // namespace model
