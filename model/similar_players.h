#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace model {

class PlayerItem;

using PlayerList = std::vector<std::shared_ptr<PlayerItem>>;

// A typed full name as (last name, first name): capitalised words, the first one the last
// name, the rest the first name.
[[nodiscard]] std::pair<QString, QString> splitPlayerFullName(const QString& typed);

// Cards of the side whose last name is like the typed one, most alike first.
[[nodiscard]] PlayerList similarTeamPlayersByLastName(const PlayerList& cards,
                                                      const QString& lastName);
// Main profiles from the server like the typed name, the last name weighing ten times the
// first.
[[nodiscard]] PlayerList similarDatabasePlayersByName(const PlayerList& cards,
                                                      const QString& firstName,
                                                      const QString& lastName);

// The Sørensen–Dice coefficient of the texts' letter pairs, white space removed, case kept.
[[nodiscard]] double letterPairSimilarity(const QString& a, const QString& b);

}  // namespace model
