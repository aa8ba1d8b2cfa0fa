#include "model/match_orientation.h"

#include "model/manual_period_rollback_rule.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace model {

namespace {

bool boolOr(const nlohmann::ordered_json& json, const char* key, bool fallback) {
  const auto found = json.find(key);
  if (found == json.end() || !found->is_boolean()) return fallback;
  return found->get<bool>();
}

int intOr(const nlohmann::ordered_json& json, const char* key, int fallback) {
  const auto found = json.find(key);
  if (found == json.end() || !found->is_number()) return fallback;
  const double value = found->get<double>();
  if (!std::isfinite(value)) return fallback;
  // Any number is accepted and its integer part kept; the stored value stays a period count.
  return static_cast<int>(std::clamp(std::trunc(value), -1.0e6, 1.0e6));
}

int atLeastFirst(int period) { return period < 1 ? 1 : period; }

}  // namespace

QString toString(ManualPeriodRollbackVerdict verdict) {
  switch (verdict) {
    case ManualPeriodRollbackVerdict::notNeeded:
      return QStringLiteral("ManualPeriodRollbackVerdict.notNeeded");
    case ManualPeriodRollbackVerdict::rollback:
      return QStringLiteral("ManualPeriodRollbackVerdict.rollback");
    case ManualPeriodRollbackVerdict::blockedByRecordedPlay:
      return QStringLiteral("ManualPeriodRollbackVerdict.blockedByRecordedPlay");
  }
  return {};
}

bool isRecordedPlayTypeValue(int typeValue) {
  switch (typeValue) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 12:
    case 13:
    case 28:
    case 29:
    case 34:
      return false;
    default:
      return true;
  }
}

MatchOrientation MatchOrientation::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return {};
  return {boolOr(json, "homeOnLeft", true), intOr(json, "decidedPeriod", 0),
          boolOr(json, "promptsDisabled", false), boolOr(json, "manualSwapInFirstPeriod", false)};
}

nlohmann::ordered_json MatchOrientation::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["homeOnLeft"] = homeOnLeft_;
  json["decidedPeriod"] = decidedPeriod_;
  json["promptsDisabled"] = promptsDisabled_;
  json["manualSwapInFirstPeriod"] = manualSwapInFirstPeriod_;
  return json;
}

MatchSidesPromptKind MatchOrientation::promptFor(int period) const {
  if (promptsDisabled_) return MatchSidesPromptKind::none;
  const int current = atLeastFirst(period);
  if (current <= decidedPeriod_) return MatchSidesPromptKind::none;
  if (current == 2 && manualSwapInFirstPeriod_) return MatchSidesPromptKind::swap;
  return MatchSidesPromptKind::none;
}

MatchOrientation MatchOrientation::swapManually(bool firstPeriodRunning, int period) const {
  return {!homeOnLeft_, std::max(decidedPeriod_, atLeastFirst(period)), promptsDisabled_,
          manualSwapInFirstPeriod_ || firstPeriodRunning};
}

MatchOrientation MatchOrientation::stopAsking(int period) const {
  return {homeOnLeft_, std::max(decidedPeriod_, atLeastFirst(period)), true,
          manualSwapInFirstPeriod_};
}

MatchOrientation MatchOrientation::answerSwap(int period, bool swap) const {
  const int current = atLeastFirst(period);
  if (decidedPeriod_ >= current) return *this;
  return {swap ? !homeOnLeft_ : homeOnLeft_, current, promptsDisabled_, manualSwapInFirstPeriod_};
}

std::size_t MatchOrientation::hash() const {
  std::size_t seed = std::hash<int>{}(decidedPeriod_);
  const auto mix = [&seed](std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  };
  mix(std::hash<bool>{}(homeOnLeft_));
  mix(std::hash<bool>{}(promptsDisabled_));
  mix(std::hash<bool>{}(manualSwapInFirstPeriod_));
  return seed;
}

QString toString(MatchStartAction action) {
  switch (action) {
    case MatchStartAction::startFirstPeriod:
      return QStringLiteral("MatchStartAction.startFirstPeriod");
    case MatchStartAction::resumeFromEvents:
      return QStringLiteral("MatchStartAction.resumeFromEvents");
    case MatchStartAction::switchRegimeOnly:
      return QStringLiteral("MatchStartAction.switchRegimeOnly");
  }
  return {};
}

MatchStartAction matchStartAction(int effectivePeriod, bool hasSessionOrEvents, int statusValue) {
  if (statusValue >= 1 && statusValue <= 4) return MatchStartAction::switchRegimeOnly;
  if (hasSessionOrEvents || effectivePeriod > 0) return MatchStartAction::resumeFromEvents;
  return MatchStartAction::startFirstPeriod;
}

bool hasNextPeriodToStart(int currentPeriod, int extraTimeCount, int regularPeriodCount) {
  const int next = currentPeriod < 1 ? 1 : currentPeriod + 1;
  return next <= regularPeriodCount + extraTimeCount;
}

QString toString(MatchTimerHint hint) {
  return hint == MatchTimerHint::none ? QStringLiteral("MatchTimerHint.none")
                                      : QStringLiteral("MatchTimerHint.hidden");
}

QString toString(MatchEventControlsMode mode) {
  switch (mode) {
    case MatchEventControlsMode::main:
      return QStringLiteral("MatchEventControlsMode.main");
    case MatchEventControlsMode::combined:
      return QStringLiteral("MatchEventControlsMode.combined");
    case MatchEventControlsMode::additional:
      return QStringLiteral("MatchEventControlsMode.additional");
  }
  return {};
}

MatchEventControlsMode nextControlsMode(MatchEventControlsMode mode) {
  switch (mode) {
    case MatchEventControlsMode::main:
      return MatchEventControlsMode::combined;
    case MatchEventControlsMode::combined:
      return MatchEventControlsMode::additional;
    case MatchEventControlsMode::additional:
      break;
  }
  return MatchEventControlsMode::main;
}

}  // namespace model
