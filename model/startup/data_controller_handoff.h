#pragma once

#include <functional>

namespace model {

// What the start-up screens ask of the central data controller: the hand-over when the
// splash animation ends, and whether the pending start link opens a broadcast screen. The
// central data controller installs both when it is created; until then the splash screen
// stays (there is no first screen to choose) and no link is pending.
class DataControllerHandoff final {
 public:
  DataControllerHandoff() = delete;

  // The central data controller chooses and opens the first real screen.
  static void splashAnimationFinished();
  // The pending start link is in the video-streaming mode (a broadcast screen by link).
  [[nodiscard]] static bool opensVideoStreaming();

  struct Handlers {
    std::function<void()> splashAnimationFinished;
    std::function<bool()> opensVideoStreaming;
  };
  // Installs the controller's handlers; returns the previous ones.
  static Handlers install(Handlers handlers);
};

}  // namespace model
