#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace model {

class MatchItem;

// What a tap on a player's card in the match application editor does.
enum class ApplicationCardTap { add, remove, refuseOpponent };

// "ApplicationCardTap.<member>".
[[nodiscard]] QString toString(ApplicationCardTap tap);

// Keeps a player off this side when he (or his main profile) is on the opponent's
// application.
class OpponentApplicationGuard {
 public:
  // mainProfileOf: player card id -> its main profile id.
  OpponentApplicationGuard(const QHash<QString, QString>& mainProfileOf,
                           const QStringList& opponentPlayerIds, bool off);

  [[nodiscard]] bool isAppliedForOpponent(const QString& mainProfileId,
                                          const QString& playerId) const;
  [[nodiscard]] bool blocksAdding(bool selectedForThisSide, const QString& mainProfileId,
                                  const QString& playerId, bool savedForThisSide) const;

 private:
  QSet<QString> applied_;
  bool off_ = false;
};

// Both sides are one team or teams of one club, so they may share players. Reads only the
// cache.
[[nodiscard]] bool matchSidesShareClub(const MatchItem& match);

}  // namespace model
