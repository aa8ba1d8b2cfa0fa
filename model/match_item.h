#pragma once

#include "model/generated/match_item_generated.h"
#include "model/model_services.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace model {

class ETournamentRound;
class MatchEvent;
class PlayerItem;
class TeamItem;
class TournamentStage;
class TournamentTeamMovementRulesItem;

// Where a match event stands; home is the first side and away the second wherever a side is
// held as a number (1 home, 2 away).
enum class MatchEventSide { none, home, away };
[[nodiscard]] QString toString(MatchEventSide side);

// One period on the match's minute scale: it starts at firstMin and ends at lastMin; the next
// period starts where this one ends.
struct PeriodSpan {
  int firstMin = 0;
  int lastMin = 0;
  friend bool operator==(const PeriodSpan&, const PeriodSpan&) = default;
};
using MatchTimeMap = std::map<int, PeriodSpan>;

class MatchItem : public MatchItemGenerated {
 public:
  MatchItem();
  ~MatchItem() override;

  // ---- Side names, titles and display ------------------------------------------------------
  [[nodiscard]] QString teamHomeName() const { return sideName(false); }
  [[nodiscard]] QString teamAwayName() const { return sideName(true); }
  [[nodiscard]] bool hasKnownParticipants() const;
  [[nodiscard]] QString stageTitle() const;
  [[nodiscard]] QString playoffRoundDisplayName() const;
  [[nodiscard]] QString fallbackTitle() const;
  [[nodiscard]] QString broadcastTitle() const;
  [[nodiscard]] QString broadcastTitleWithAgeField() const;
  [[nodiscard]] QString resultHeadline() const;
  [[nodiscard]] std::shared_ptr<TeamItem> matchTeamHome() const { return matchTeam(false); }
  [[nodiscard]] std::shared_ptr<TeamItem> matchTeamAway() const { return matchTeam(true); }
  // A stage match: its stage referent is not empty (its sides are its tournament teams).
  [[nodiscard]] bool isStageMatch() const;
  [[nodiscard]] bool isGoing() const;
  [[nodiscard]] bool isMatchOffline() const;
  [[nodiscard]] bool isDraft() const { return isPreliminary(); }
  [[nodiscard]] datetime::DateTime lastChangeTimeServer() const override { return dateLastSaved(); }
  // The fields list searches match against (hides the generic list of the base).
  [[nodiscard]] QStringList searchFieldList() const;
  // Name of a play-off round in a stage that plays for place winnerPlace and below.
  [[nodiscard]] static QString playoffRoundName(const ETournamentRound& round,
                                                const TournamentStage& stage);
  // Shirt number of a player in this match; 0 when no source knows one.
  struct PlayerNumberQuery {
    const MatchEvent* event = nullptr;
    const PlayerItem* player1 = nullptr;
    const PlayerItem* player2 = nullptr;
    bool profile = true;
  };
  [[nodiscard]] int getPlayerNumber(const PlayerNumberQuery& query) const;
  // Loads both sides' scoreboard colours; false when a side had none or the sides changed
  // during the load (then nothing is stored).
  [[nodiscard]] QCoro::Task<bool> getTeamsColors();
  [[nodiscard]] TeamColorPair homeColors() const { return homeColors_; }
  [[nodiscard]] TeamColorPair awayColors() const { return awayColors_; }
  [[nodiscard]] QString toString() const override;
  void newRecordFill() override;
  void updateMatchWidgets() const;
  [[nodiscard]] QCoro::Task<> refreshRights();
  // Set by the quick edit dialogs; read by the play-off numbering guard.
  [[nodiscard]] bool editedLocally() const { return editedLocally_; }
  void setEditedLocally(bool value) { editedLocally_ = value; }
  [[nodiscard]] datetime::DateTime timeStamp() const { return timeStamp_; }
  void setTimeStamp(const datetime::DateTime& value) { timeStamp_ = value; }
  // Movement rules attached to the match for its slot labels; none when never attached.
  [[nodiscard]] const std::optional<std::vector<std::shared_ptr<TournamentTeamMovementRulesItem>>>&
  slotRules() const {
    return slotRules_;
  }
  void setSlotRules(std::vector<std::shared_ptr<TournamentTeamMovementRulesItem>> rules) {
    slotRules_ = std::move(rules);
  }

  // ---- Time map and score from events ------------------------------------------------------
  [[nodiscard]] MatchTimeMap timeMap() const;
  [[nodiscard]] int getPeriodNumberByMinute(int minute) const;
  // Whether the minute ends a period; when not, the event's added minutes are cleared.
  [[nodiscard]] bool checkIfEndOfPeriod(MatchEvent& event, int minute) const;
  using EventList = std::vector<std::shared_ptr<MatchEvent>>;
  // The controller's list when given, else allEvents, else none.
  [[nodiscard]] std::pair<int, int> calcEventScore(
      const EventList* allEvents = nullptr, const EventList* controllerEvents = nullptr) const;
  [[nodiscard]] static std::pair<int, int> calcEventScoreStatic(const EventList& events,
                                                                const MatchItem& match);
  [[nodiscard]] bool penaltySeriesAllowed() const;

  // ---- Event sides -------------------------------------------------------------------------
  // The side of a record with tournamentTeamId, teamId and teamSide (an event, a best player).
  [[nodiscard]] MatchEventSide eventSide(const zym::ZymDataItem& record) const;

 private:
  [[nodiscard]] QString sideName(bool away) const;
  [[nodiscard]] std::shared_ptr<TeamItem> matchTeam(bool away) const;
  [[nodiscard]] QString colorSourceKey() const;

  bool editedLocally_ = false;
  datetime::DateTime timeStamp_ = datetime::DateTime::fromMicrosecondsSinceEpoch(0);
  TeamColorPair homeColors_;
  TeamColorPair awayColors_;
  std::optional<std::vector<std::shared_ptr<TournamentTeamMovementRulesItem>>> slotRules_;
};

}  // namespace model
