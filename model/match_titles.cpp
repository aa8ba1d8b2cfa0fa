// Side names, titles and display of a match.
#include "data_framework/records/guid.h"
#include "model/enums/e_access_rights.h"
#include "model/enums/e_match_regime.h"
#include "model/enums/e_match_status.h"
#include "model/enums/e_tournament_round.h"
#include "model/id_text.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/match_slot_labels.h"
#include "model/match_texts.h"
#include "model/player_item.h"
#include "model/playoff_match_numbering.h"
#include "model/screen_item.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/tournament_age_group.h"
#include "model/tournament_stage.h"
#include "model/tournament_team.h"
#include "model/user_item.h"

namespace model {

namespace {

constexpr std::int64_t kRulesRound = 0;

QString joinNonEmpty(const QStringList& parts, const QString& separator) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.trimmed().isEmpty()) kept << part;
  }
  return kept.join(separator);
}

std::int64_t storedInt(const zym::ZymDataItem& item, const char* field) {
  return playoffStoredEnumValue(item, QString::fromLatin1(field));
}

}  // namespace

QString toString(MatchEventSide side) {
  switch (side) {
    case MatchEventSide::none:
      return QStringLiteral("MatchEventSide.none");
    case MatchEventSide::home:
      return QStringLiteral("MatchEventSide.home");
    case MatchEventSide::away:
      return QStringLiteral("MatchEventSide.away");
  }
  return {};
}

MatchItem::MatchItem() = default;
MatchItem::~MatchItem() = default;

bool MatchItem::isStageMatch() const { return !tournamentStage()->isEmpty(); }

std::shared_ptr<TeamItem> MatchItem::matchTeam(bool away) const {
  if (isStageMatch()) return (away ? tournamentTeamAway() : tournamentTeamHome())->team();
  return away ? teamAway() : teamHome();
}

QString MatchItem::sideName(bool away) const {
  const QString slot = matchSlotSourceLabel(*this, away);
  if (!slot.isEmpty()) return slot;
  if (isStageMatch()) {
    const auto participant = away ? tournamentTeamAway() : tournamentTeamHome();
    if (!participant->additionalName().isEmpty()) return participant->additionalName();
    const auto team = participant->team();
    if (team->isEmpty()) {
      const QString word = matchText(MatchText::tournamentTeam);
      if (participant->playerIndex() != 0) {
        return word + QLatin1Char(' ') + QString::number(participant->playerIndex());
      }
      return QLatin1Char('[') + word + QLatin1Char(']');
    }
    return team->name();
  }
  const auto team = away ? teamAway() : teamHome();
  if (team->name().isEmpty()) {
    return QLatin1Char('[') + matchText(away ? MatchText::awaySide : MatchText::homeSide) +
           QLatin1Char(']');
  }
  return team->name();
}

bool MatchItem::hasKnownParticipants() const {
  if (!isStageMatch()) return !teamHome()->isEmpty() && !teamAway()->isEmpty();
  const auto known = [](const TournamentTeam& participant) {
    return !participant.isEmpty() &&
           (!participant.additionalName().isEmpty() || !participant.team()->isEmpty());
  };
  return known(*tournamentTeamHome()) && known(*tournamentTeamAway());
}

QString MatchItem::stageTitle() const {
  const QString name = tournamentStage()->name();
  return name.isEmpty() ? tournament()->autoName() : name;
}

QString MatchItem::playoffRoundName(const ETournamentRound& round, const TournamentStage& stage) {
  const int place = static_cast<int>(stage.winnerPlace());
  if (place <= 1) return round.name();
  if (round.is(ETournamentRound::Code::grandFinal)) return placeMatchText(place);
  if (round.is(ETournamentRound::Code::matchFor3rdPlace)) return placeMatchText(place + 2);
  return placesMatchText(place, place + 3);
}

QString MatchItem::playoffRoundDisplayName() const {
  const std::int64_t round = storedInt(*this, "tournamentRound");
  if (round != 0) {
    const auto value = ETournamentRound::fromValue(round);
    return value ? playoffRoundName(*value, *tournamentStage()) : QString();
  }
  if (storedInt(*tournamentStage(), "tournamentRules") == kRulesRound || tourNumber() <= 0) {
    return {};
  }
  return matchText(MatchText::round) + QLatin1Char(' ') + QString::number(tourNumber());
}

QString MatchItem::fallbackTitle() const {
  QStringList parts;
  const QString stage = stageTitle();
  const std::int64_t round = storedInt(*this, "tournamentRound");
  if (round == 0) {
    if (tourNumber() > 0) {
      const QString tour =
          matchText(MatchText::tour) + QLatin1Char(' ') + QString::number(tourNumber());
      const QString joined = joinNonEmpty({stage, tour}, QStringLiteral(" ")).trimmed();
      if (!joined.isEmpty()) parts << joined;
    } else if (!stage.isEmpty()) {
      parts << stage;
    }
  } else {
    const QString joined =
        joinNonEmpty({stage, playoffRoundDisplayName()}, QStringLiteral(" ")).trimmed();
    if (!joined.isEmpty()) parts << joined;
    if (matchNumber() > 0 && round >= 2 && round <= 8) {
      parts << matchText(MatchText::matchWord) + QLatin1Char(' ') + QString::number(matchNumber());
    }
  }
  return parts.join(QStringLiteral(", ")).trimmed();
}

QString MatchItem::broadcastTitle() const {
  if (!hasKnownParticipants()) return fallbackTitle();
  return (teamHomeName() + QStringLiteral(" - ") + teamAwayName()).trimmed();
}

QString MatchItem::resultHeadline() const {
  if (!hasKnownParticipants()) return fallbackTitle();
  return (teamHomeName() + QLatin1Char(' ') + QString::number(scoresHomeTeam()) +
          QStringLiteral(" — ") + QString::number(scoresAwayTeam()) + QLatin1Char(' ') +
          teamAwayName())
      .trimmed();
}

QString MatchItem::broadcastTitleWithAgeField() const {
  QStringList parts{broadcastTitle(),
                    tournamentAgeGroupLabel(*tournament(), matchText(MatchText::openAge))};
  const QString field = stadiumField().trimmed();
  if (!field.isEmpty()) parts << broadcastFieldBadge(field, matchText(MatchText::fieldBadge));
  QStringList trimmed;
  for (const QString& part : parts) trimmed << part.trimmed();
  return joinNonEmpty(trimmed, QStringLiteral(" · "));
}

bool MatchItem::isGoing() const {
  const std::int64_t value = storedInt(*this, "status");
  return value == 1 || value == 2 || value == 3 || value == 4;
}

bool MatchItem::isMatchOffline() const {
  return storedInt(*this, "matchRegime") == static_cast<std::int64_t>(EMatchRegime::Code::offline);
}

QStringList MatchItem::searchFieldList() const {
  return {QStringLiteral("teamAwayId"),
          QStringLiteral("teamHomeId"),
          QStringLiteral("stadiumId"),
          QStringLiteral("tournamentStageId"),
          QStringLiteral("tournamentTeamHomeId"),
          QStringLiteral("tournamentTeamAwayId")};
}

QString MatchItem::toString() const {
  if (isEmpty()) return matchText(MatchText::emptyMatch);
  QString text = teamHomeName() + QLatin1Char(' ') + QString::number(scoresHomeTeam()) +
                 QLatin1Char(':') + QString::number(scoresAwayTeam()) + QLatin1Char(' ');
  if (isTechnicalResult()) text += matchText(MatchText::technicalResultShort) + QLatin1Char(' ');
  if (scoresHomeTeamPenalty() != 0 || scoresAwayTeamPenalty() != 0) {
    text += matchText(MatchText::penaltyShort) + QStringLiteral(": ") +
            QString::number(scoresHomeTeamPenalty()) + QLatin1Char(':') +
            QString::number(scoresAwayTeamPenalty()) + QLatin1Char(' ');
  }
  // "dd.MM.yy": digits only, the same in every locale.
  const datetime::CivilFields day = date().fields();
  const QString formatted =
      QStringLiteral("%1.%2.%3")
          .arg(day.day, 2, 10, QLatin1Char('0'))
          .arg(day.month, 2, 10, QLatin1Char('0'))
          .arg(static_cast<int>(((day.year % 100) + 100) % 100), 2, 10, QLatin1Char('0'));
  return text + teamAwayName() + QStringLiteral(" (") + formatted + QLatin1Char(')');
}

int MatchItem::getPlayerNumber(const PlayerNumberQuery& query) const {
  const bool hasFirst = query.player1 != nullptr && !query.player1->isEmpty();
  const bool hasSecond = query.player2 != nullptr && !query.player2->isEmpty();
  if (!hasFirst && !hasSecond) return 0;
  const bool first = query.player1 != nullptr;
  const PlayerItem& player = first ? *query.player1 : *query.player2;
  if (query.event != nullptr) {
    const std::int64_t number = first ? query.event->tShirtNumber1() : query.event->tShirtNumber2();
    if (number != 0) return static_cast<int>(number);
  }
  const ModelServices& services = ModelServices::current();
  if (services.applicationShirtNumber) {
    if (const int number = services.applicationShirtNumber(id(), player); number != 0) {
      return number;
    }
  }
  if (services.cachedShirtNumber) {
    if (const int number = services.cachedShirtNumber(id(), player); number != 0) return number;
  }
  return query.profile ? static_cast<int>(player.tShirtNumber()) : 0;
}

QString MatchItem::colorSourceKey() const {
  const auto home = matchTeamHome();
  const auto away = matchTeamAway();
  const auto& declared = ModelServices::current().declaredScoreboardColor;
  const auto colorText = [&](const TeamItem& team) {
    if (!declared) return QString();
    const std::optional<std::uint32_t> color = declared(team);
    return color ? QString::number(*color) : QString();
  };
  return QStringList{tournamentStageId(),    teamHomeId(),           teamAwayId(),
                     tournamentTeamHomeId(), tournamentTeamAwayId(), home->id(),
                     home->photoId(),        colorText(*home),       away->id(),
                     away->photoId(),        colorText(*away)}
      .join(QLatin1Char('|'));
}

QCoro::Task<bool> MatchItem::getTeamsColors() {
  // Hold the record: the answer may come after every other owner has let it go.
  const auto self = std::static_pointer_cast<MatchItem>(shared_from_this());
  const auto load = ModelServices::current().loadScoreboardColors;
  if (!load) co_return false;
  const QString key = colorSourceKey();
  auto homeTask = load(matchTeamHome());
  auto awayTask = load(matchTeamAway());
  const std::optional<TeamColorPair> home = co_await std::move(homeTask);
  const std::optional<TeamColorPair> away = co_await std::move(awayTask);
  if (self->colorSourceKey() != key) co_return false;
  if (home) self->homeColors_ = *home;
  if (away) self->awayColors_ = *away;
  co_return home.has_value() && away.has_value();
}

void MatchItem::newRecordFill() {
  MatchItemGenerated::newRecordFill();
  if (isStageMatch()) return;
  const ModelServices& services = ModelServices::current();
  if (!services.currentUser || !services.hasRight) return;
  const std::shared_ptr<UserItem> user = services.currentUser();
  if (!user) return;
  const auto team = user->currentTeam();
  if (team->isEmpty()) return;
  if (!services.hasRight(*team, *EAccessRights::write())) return;
  setTeamHomeId(team->id());
  setStadiumId(team->stadiumId());
}

void MatchItem::updateMatchWidgets() const {
  if (const auto& update = ModelServices::current().updateMatchWidgets) update(id());
}

QCoro::Task<> MatchItem::refreshRights() {
  const auto refresh = ModelServices::current().refreshRights;
  if (!refresh) co_return;
  co_await refresh(shared_from_this());
}

}  // namespace model
