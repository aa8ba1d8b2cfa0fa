#pragma once

#include "platform/datetime/date_time.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace model {

class MatchApplication;
class PlayerItem;
class TeamItem;
class TournamentApplication;

using MatchApplicationList = std::vector<std::shared_ptr<MatchApplication>>;
using TournamentApplicationList = std::vector<std::shared_ptr<TournamentApplication>>;
using TeamList = std::vector<std::shared_ptr<TeamItem>>;

// Where a shirt number comes from, in priority order.
enum class MatchPlayerNumberSource { matchApplication, tournamentApplication, teamRoster };

// The shirt numbers of one match by source: player id -> number (never 0).
class MatchPlayerNumbers {
 public:
  using Lookup = std::pair<int, MatchPlayerNumberSource>;

  // The match's own applications (the fuller one wins a clash), the tournament applications
  // without the players who had left by the match day, then the team rosters.
  [[nodiscard]] static MatchPlayerNumbers build(const MatchApplicationList& matchApplications,
                                                const datetime::DateTime& matchDate,
                                                const QString& matchId,
                                                const TournamentApplicationList& applications,
                                                const TeamList& teams = {});

  // The first source, in priority order, that numbers the card or its main profile.
  [[nodiscard]] std::optional<Lookup> lookup(const PlayerItem& player) const;
  [[nodiscard]] int numberOf(const PlayerItem& player) const;

  [[nodiscard]] const QString& matchId() const { return matchId_; }
  [[nodiscard]] const QHash<QString, int>& numbers(MatchPlayerNumberSource source) const {
    return numbers_[static_cast<std::size_t>(source)];
  }

  // The tables of the 4 most recently remembered matches, for screens that show numbers
  // without the applications at hand.
  static void remember(const MatchPlayerNumbers& table);
  [[nodiscard]] static std::optional<MatchPlayerNumbers> known(const QString& matchId);
  static void forgetAllRemembered();

 private:
  QString matchId_;
  std::array<QHash<QString, int>, 3> numbers_;
};

// The shirt-number lookup of a line-up: the match applications, then the caller's own
// fallback, then the tournament applications, then the card's own number.
class LineupShirtNumbers {
 public:
  using Fallback = std::function<std::optional<int>(const PlayerItem&)>;

  [[nodiscard]] static LineupShirtNumbers fromMatchApplications(
      const MatchApplicationList& matchApplications, Fallback fallback,
      const datetime::DateTime& matchDate, const QString& matchId,
      const TournamentApplicationList& applications);

  [[nodiscard]] int of(const PlayerItem& player) const;

 private:
  QString matchId_;
  Fallback fallback_;
  MatchPlayerNumbers numbers_;
};

// The number a match application of the match gives the card itself (main profiles are not
// consulted); the applications of the player's own team are asked first. 0 when none.
[[nodiscard]] int matchApplicationNumber(const MatchApplicationList& applications,
                                         const PlayerItem& player, const QString& matchId);

}  // namespace model
