// Why awaiters are named before they are awaited: GCC 12 destroys the members of an awaiter
// that is brace-initialised inside the co_await expression (`co_await Awaiter{...}`) twice.
// An awaiter that holds a shared_ptr then drops a reference it never took, and what it
// points to is freed while still in use.
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <coroutine>

namespace {

struct Counted {
  static inline int made = 0;
  static inline int destroyed = 0;
  Counted() { ++made; }
  Counted(const Counted&) { ++made; }
  ~Counted() { ++destroyed; }
};

struct ReadyAwaiter {
  Counted counted;
  [[nodiscard]] bool await_ready() const noexcept { return true; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};

[[nodiscard]] QCoro::Task<> bracedInTheAwait() { co_await ReadyAwaiter{Counted{}}; }

[[nodiscard]] QCoro::Task<> namedFirst() {
  ReadyAwaiter awaiter{Counted{}};
  co_await awaiter;
}

[[nodiscard]] int extraDestructions(QCoro::Task<> (*pattern)()) {
  Counted::made = 0;
  Counted::destroyed = 0;
  testsupport::runTask(pattern());
  return Counted::destroyed - Counted::made;
}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
constexpr int kExtraUnderThisCompiler = 1;
#else
constexpr int kExtraUnderThisCompiler = 0;
#endif

TEST(BracedAwaiterTest, ANamedAwaiterIsDestroyedOnce) {
  EXPECT_EQ(extraDestructions(&namedFirst), 0);
}

// When this fails, the compiler was fixed and the naming rule can go.
TEST(BracedAwaiterTest, ABracedAwaiterInTheAwaitIsDestroyedTwiceUnderGcc12) {
  EXPECT_EQ(extraDestructions(&bracedInTheAwait), kExtraUnderThisCompiler);
}

}  // namespace
