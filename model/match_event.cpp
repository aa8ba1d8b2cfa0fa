// The match event record: device stamps, players, validation, text form and sessions.
#include "model/match_event.h"

#include "model/enums/e_match_event_type.h"
#include "model/id_text.h"
#include "model/match_item.h"
#include "model/match_texts.h"
#include "model/player_item.h"
#include "model/playoff_match_numbering.h"
#include "model/team_item.h"
#include "model/tournament_team.h"

#include <algorithm>

namespace model {

namespace {

using Type = EMatchEventType::Code;

std::int64_t typeValue(const MatchEvent& event) {
  return playoffStoredEnumValue(event, QStringLiteral("eventType"));
}

bool isType(const MatchEvent& event, Type type) {
  return typeValue(event) == static_cast<std::int64_t>(type);
}

// The main id of a goal participant: the card's main player when it names one.
QString mainIdOf(const MatchEvent& event, const QString& teamField, const QString& ownField) {
  QString field = teamField;
  QString id = event.stringValue(teamField);
  if (!holdsId(id)) {
    field = ownField;
    id = event.stringValue(ownField);
  }
  if (!holdsId(id)) return {};
  if (const auto card = std::dynamic_pointer_cast<PlayerItem>(event.getReferentOrNull(field))) {
    if (holdsId(card->mainPlayerId())) return card->mainPlayerId();
  }
  return id;
}

}  // namespace

MatchEvent::MatchEvent() = default;
MatchEvent::~MatchEvent() = default;

void MatchEvent::stampCreatedOnDevice() {
  setSyncStatus(zym::SyncStatus::changedLocally);
  const datetime::DateTime now = datetime::DateTime::now();
  setLastChangeTimeLocal(now);
  setDateCreatedClient(now.toUtc());
}

void MatchEvent::newRecordFill() {
  MatchEventGenerated::newRecordFill();
  stampCreatedOnDevice();
}

void MatchEvent::newEventRecord() {
  newRecord();
  stampCreatedOnDevice();
}

datetime::DateTime MatchEvent::lastChangeTime() const {
  const datetime::DateTime server = dateLastChanged();
  const datetime::DateTime local = lastChangeTimeLocal();
  return local.isAfter(server) ? local : server;
}

QStringList MatchEvent::searchFieldList() const {
  return {QStringLiteral("matchId"), QStringLiteral("periodNumber"), QStringLiteral("player1Id")};
}

std::shared_ptr<PlayerItem> MatchEvent::teamPlayer1() const {
  return slotCard1_ ? slotCard1_ : MatchEventGenerated::teamPlayer1();
}

std::shared_ptr<PlayerItem> MatchEvent::teamPlayer2() const {
  return slotCard2_ ? slotCard2_ : MatchEventGenerated::teamPlayer2();
}

void MatchEvent::setTeamPlayer1(const std::shared_ptr<PlayerItem>& player) {
  slotCard1_.reset();
  MatchEventGenerated::setTeamPlayer1(player);
}

void MatchEvent::setTeamPlayer2(const std::shared_ptr<PlayerItem>& player) {
  slotCard2_.reset();
  MatchEventGenerated::setTeamPlayer2(player);
}

void MatchEvent::setSlotCard(bool second, std::shared_ptr<PlayerItem> card) {
  (second ? slotCard2_ : slotCard1_) = std::move(card);
}

std::shared_ptr<PlayerItem> MatchEvent::autoPlayer1() const {
  const auto team = teamPlayer1();
  return team && !team->isEmpty() ? team : player1();
}

std::shared_ptr<PlayerItem> MatchEvent::autoPlayer2() const {
  const auto team = teamPlayer2();
  return team && !team->isEmpty() ? team : player2();
}

std::shared_ptr<TeamItem> MatchEvent::autoTeam() const {
  const auto participant = tournamentTeam();
  if (!participant->isEmpty()) return participant->team();
  return team();
}

void MatchEvent::swapPlayers() {
  const auto first = teamPlayer1();
  const auto second = teamPlayer2();
  setTeamPlayer1(second);
  setTeamPlayer2(first);
}

void MatchEvent::selectPlayerForEditing(const MatchItem& match,
                                        const std::shared_ptr<PlayerItem>& player, bool second) {
  const auto previousCard = second ? teamPlayer2() : teamPlayer1();
  const QString previous = previousCard ? previousCard->id() : QString();
  if (second) {
    setTeamPlayer2(player);
  } else {
    setTeamPlayer1(player);
  }
  const QString current = player ? player->id() : QString();
  if (current == previous) return;
  MatchItem::PlayerNumberQuery query;
  (second ? query.player2 : query.player1) = player.get();
  const int number = match.getPlayerNumber(query);
  if (second) {
    setTShirtNumber2(number);
  } else {
    setTShirtNumber1(number);
  }
}

bool MatchEvent::hasSameGoalParticipants() const {
  if (!isType(*this, Type::goal)) return false;
  if (holdsId(teamPlayer1Id()) && teamPlayer1Id() == teamPlayer2Id()) return true;
  const QString scorer =
      mainIdOf(*this, QStringLiteral("teamPlayer1Id"), QStringLiteral("player1Id"));
  const QString assistant =
      mainIdOf(*this, QStringLiteral("teamPlayer2Id"), QStringLiteral("player2Id"));
  return holdsId(scorer) && holdsId(assistant) && scorer == assistant;
}

zym::ZymValidateResult MatchEvent::validateFieldValues() const {
  zym::ZymValidateResult result = MatchEventGenerated::validateFieldValues();
  if (hasSameGoalParticipants()) {
    result.setValid(false);
    result.addMessage(QStringLiteral("teamPlayer2Id"), matchText(MatchText::sameGoalParticipants));
  }
  return result;
}

bool MatchEvent::isGoalWithoutScorer() const {
  const bool scoring = isType(*this, Type::goal) || isType(*this, Type::ownGoal) ||
                       (isType(*this, Type::penalty) && goalByPenalty());
  return scoring && teamPlayer1Id().isEmpty() && player1Id().isEmpty();
}

QString MatchEvent::toString() const {
  if (isEmpty()) return matchText(MatchText::emptyEvent);
  const auto type = EMatchEventType::fromValue(typeValue(*this));
  const QString typeName = type ? type->name() : QString();
  QString minutePart = QString::number(minute()) + QLatin1Char('\'');
  if (addMinutes() >= 1) minutePart += QStringLiteral("+ ") + QString::number(addMinutes());
  minutePart += QLatin1Char(' ') + matchText(MatchText::minuteShort);
  const auto player = player1();
  if (!player->isEmpty()) {
    return minutePart + QStringLiteral(", ") + typeName + QStringLiteral(", ") + player->nickname();
  }
  for (const Type phase :
       {Type::matchBegin, Type::matchEnd, Type::periodBegin, Type::periodEnd, Type::overtimeBegin,
        Type::overtimeEnd, Type::penaltyShootOut, Type::kickInPenaltyShootOut}) {
    if (isType(*this, phase)) return typeName;
  }
  return minutePart + QStringLiteral(", ") + typeName;
}

bool MatchEvent::isSessionStart(const MatchEvent& event) {
  return isType(event, Type::matchBegin) || isType(event, Type::periodBegin) ||
         isType(event, Type::netStart) || isType(event, Type::overtimeBegin);
}

bool MatchEvent::hasUnfinishedSession(const std::vector<std::shared_ptr<MatchEvent>>& events,
                                      const QString& matchId) {
  std::vector<const MatchEvent*> selected;
  for (const auto& event : events) {
    if (!event || event->matchId() != matchId) continue;
    // A period, overtime or net timer end closes the session its start opened, as the end of
    // the match does.
    if (isSessionStart(*event) || isType(*event, Type::matchEnd) ||
        isType(*event, Type::periodEnd) || isType(*event, Type::overtimeEnd) ||
        isType(*event, Type::netStop)) {
      selected.push_back(event.get());
    }
  }
  if (selected.empty()) return false;
  std::stable_sort(selected.begin(), selected.end(),
                   [](const MatchEvent* a, const MatchEvent* b) { return a->date() < b->date(); });
  return isSessionStart(*selected.back());
}

const std::vector<int>& MatchEvent::protocolMatchEventList() {
  static const std::vector<int> kTypes{3, 1, 21, 8, 15, 2};
  return kTypes;
}

}  // namespace model
