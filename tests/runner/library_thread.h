#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace runnertest {

// Asks the can-shut-down question on a thread of its own, as the update library does.
class LibraryThread final {
 public:
  explicit LibraryThread(std::function<int()> ask)
      : thread_([this, ask = std::move(ask)] { answer_ = ask(); }) {}
  ~LibraryThread() { thread_.join(); }
  LibraryThread(const LibraryThread&) = delete;
  LibraryThread& operator=(const LibraryThread&) = delete;

  [[nodiscard]] bool done() const { return answer_ != kWaiting; }
  [[nodiscard]] int answer() const { return answer_; }

 private:
  static constexpr int kWaiting = -1;
  std::atomic<int> answer_{kWaiting};
  std::thread thread_;
};

}  // namespace runnertest
