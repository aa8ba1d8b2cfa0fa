#pragma once

#include "model/generated/match_event_generated.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace model {

class MatchItem;
class PlayerItem;
class TeamItem;

// Period, minute and added minute of an event as shown on the match's time scale.
struct MatchPlayTime {
  int period = 0;
  int minute = 0;
  int addMinute = 0;
  friend bool operator==(const MatchPlayTime&, const MatchPlayTime&) = default;
};

class MatchEvent : public MatchEventGenerated {
 public:
  MatchEvent();
  ~MatchEvent() override;

  // ---- Time on the match's scale -----------------------------------------------------------
  // A minute under way counts as the next one; never below 0.
  [[nodiscard]] int playMinute() const;
  [[nodiscard]] int playAddMinute() const;
  [[nodiscard]] int getPeriodFromTime(const MatchItem& match) const;
  [[nodiscard]] MatchPlayTime playTime(const MatchItem& match) const;

  // ---- The event record ----------------------------------------------------------------------
  void newRecordFill() override;
  // newRecord of the data framework followed by the device-creation stamp.
  void newEventRecord();
  [[nodiscard]] datetime::DateTime lastChangeTime() const override;
  [[nodiscard]] datetime::DateTime lastChangeTimeServer() const override {
    return dateLastChanged();
  }
  [[nodiscard]] QStringList searchFieldList() const;
  // The slot's in-memory card when present, else the referenced team card.
  [[nodiscard]] std::shared_ptr<PlayerItem> teamPlayer1() const;
  [[nodiscard]] std::shared_ptr<PlayerItem> teamPlayer2() const;
  // Store the card's id and drop the slot's in-memory card.
  void setTeamPlayer1(const std::shared_ptr<PlayerItem>& player);
  void setTeamPlayer2(const std::shared_ptr<PlayerItem>& player);
  // A card that stands for the slot without being stored (dropped by a write of the slot).
  void setSlotCard(bool second, std::shared_ptr<PlayerItem> card);
  [[nodiscard]] std::shared_ptr<PlayerItem> autoPlayer1() const;
  [[nodiscard]] std::shared_ptr<PlayerItem> autoPlayer2() const;
  [[nodiscard]] std::shared_ptr<TeamItem> autoTeam() const;
  void selectPlayerForEditing(const MatchItem& match, const std::shared_ptr<PlayerItem>& player,
                              bool second = false);
  void swapPlayers();
  [[nodiscard]] zym::ZymValidateResult validateFieldValues() const override;
  [[nodiscard]] bool hasSameGoalParticipants() const;
  [[nodiscard]] bool isGoalWithoutScorer() const;
  [[nodiscard]] QString toString() const override;
  [[nodiscard]] static bool isSessionStart(const MatchEvent& event);
  // Whether the match's last session start (match, period, overtime, net timer) is not yet
  // followed by an end (match, period, overtime, net timer stop).
  [[nodiscard]] static bool hasUnfinishedSession(
      const std::vector<std::shared_ptr<MatchEvent>>& events, const QString& matchId);
  // Event type values offered by the post-match protocol, in order.
  [[nodiscard]] static const std::vector<int>& protocolMatchEventList();

  // Running score after the event (set by the event list).
  int scoreHomeAfter = 0;
  int scoreAwayAfter = 0;
  // Two marks the event list keeps on its rows (not stored).
  bool listFlag1 = false;
  bool listFlag2 = false;

 private:
  void stampCreatedOnDevice();

  std::shared_ptr<PlayerItem> slotCard1_;
  std::shared_ptr<PlayerItem> slotCard2_;
};

}  // namespace model
