#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <cstddef>

namespace model {

enum class MatchSidesPromptKind { none, swap };

// Which side a live match screen draws on the left, stored per user and match.
class MatchOrientation final {
 public:
  MatchOrientation() = default;
  MatchOrientation(bool homeOnLeft, int decidedPeriod, bool promptsDisabled,
                   bool manualSwapInFirstPeriod)
      : homeOnLeft_(homeOnLeft),
        decidedPeriod_(decidedPeriod),
        promptsDisabled_(promptsDisabled),
        manualSwapInFirstPeriod_(manualSwapInFirstPeriod) {}

  [[nodiscard]] static MatchOrientation fromJson(const nlohmann::ordered_json& json);
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  [[nodiscard]] bool homeOnLeft() const { return homeOnLeft_; }
  [[nodiscard]] int decidedPeriod() const { return decidedPeriod_; }
  [[nodiscard]] bool promptsDisabled() const { return promptsDisabled_; }
  [[nodiscard]] bool manualSwapInFirstPeriod() const { return manualSwapInFirstPeriod_; }

  // The only prompt: at the start of the second period, offer to swap back sides that were
  // swapped by hand during the first.
  [[nodiscard]] MatchSidesPromptKind promptFor(int period) const;
  [[nodiscard]] MatchOrientation swapManually(bool firstPeriodRunning, int period) const;
  [[nodiscard]] MatchOrientation stopAsking(int period) const;
  [[nodiscard]] MatchOrientation answerSwap(int period, bool swap) const;

  friend bool operator==(const MatchOrientation&, const MatchOrientation&) = default;
  [[nodiscard]] std::size_t hash() const;

 private:
  bool homeOnLeft_ = true;
  int decidedPeriod_ = 0;
  bool promptsDisabled_ = false;
  bool manualSwapInFirstPeriod_ = false;
};

enum class MatchStartAction { startFirstPeriod, resumeFromEvents, switchRegimeOnly };
[[nodiscard]] QString toString(MatchStartAction action);

// What starting a match means in its state: a running match only switches its regime; one
// with a session, events or a period resumes from its events; else the first period starts.
[[nodiscard]] MatchStartAction matchStartAction(int effectivePeriod, bool hasSessionOrEvents,
                                                int statusValue);

// Whether a period after the current one exists (regular and extra-time periods).
[[nodiscard]] bool hasNextPeriodToStart(int currentPeriod, int extraTimeCount,
                                        int regularPeriodCount);

enum class MatchTimerHint { none, hidden };
[[nodiscard]] QString toString(MatchTimerHint hint);

// Which event controls the match page shows; each press steps to the next, wrapping around.
enum class MatchEventControlsMode { main, combined, additional };
[[nodiscard]] QString toString(MatchEventControlsMode mode);
[[nodiscard]] MatchEventControlsMode nextControlsMode(MatchEventControlsMode mode);

}  // namespace model

template <>
struct std::hash<model::MatchOrientation> {
  std::size_t operator()(const model::MatchOrientation& value) const { return value.hash(); }
};
