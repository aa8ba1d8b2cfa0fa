#include "model/enums/match_lists.h"

namespace model {

std::vector<std::shared_ptr<const EMatchStatus>> matchStatus(EMatchStatusListTypes list) {
  switch (list) {
    case EMatchStatusListTypes::broadcastSafeTime:
      return {EMatchStatus::inBreak(), EMatchStatus::cancelled(), EMatchStatus::notStarted(),
              EMatchStatus::over()};
  }
  return {};
}

std::vector<std::shared_ptr<const EMatchEventType>> eventsTypes(EMatchEventsListTypes list) {
  using E = EMatchEventType;
  switch (list) {
    case EMatchEventsListTypes::main:
      return {E::matchBegin(),  E::matchEnd(),    E::overtimeBegin(),
              E::overtimeEnd(), E::periodBegin(), E::periodEnd()};
    case EMatchEventsListTypes::players:
      return {E::goal(),         E::kickInPenaltyShootOut(),
              E::penalty(),      E::redCard(),
              E::yellowCard(),   E::ownGoal(),
              E::substitution(), E::penaltyShootOut()};
    case EMatchEventsListTypes::chrono:
      return {E::goal(),         E::ownGoal(),     E::yellowCard(),      E::redCard(),
              E::substitution(), E::matchBegin(),  E::matchEnd(),        E::overtimeBegin(),
              E::overtimeEnd(),  E::periodBegin(), E::periodEnd(),       E::penalty(),
              E::timeOut(),      E::varView(),     E::temporaryRemoval()};
    case EMatchEventsListTypes::scores:
      return {E::goal(), E::ownGoal(), E::penalty()};
    case EMatchEventsListTypes::review:
      return {E::goal(),          E::kickInPenaltyShootOut(),
              E::penalty(),       E::redCard(),
              E::yellowCard(),    E::ownGoal(),
              E::substitution(),  E::penaltyShootOut(),
              E::matchBegin(),    E::matchEnd(),
              E::overtimeBegin(), E::overtimeEnd(),
              E::periodBegin(),   E::periodEnd(),
              E::additional()};
  }
  return {};
}

std::optional<EMatchEventFilter> matchEventFilterFor(const EMatchEventType& eventType) {
  switch (eventType.code()) {
    case EMatchEventType::Code::goal:
      return EMatchEventFilter::goal;
    case EMatchEventType::Code::ownGoal:
      return EMatchEventFilter::autogoal;
    case EMatchEventType::Code::penalty:
      return EMatchEventFilter::penalty;
    case EMatchEventType::Code::substitution:
      return EMatchEventFilter::replacement;
    case EMatchEventType::Code::redCard:
    case EMatchEventType::Code::yellowCard:
      return EMatchEventFilter::matchcard;
    default:
      return std::nullopt;
  }
}

}  // namespace model
