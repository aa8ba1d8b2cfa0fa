#include "data_framework/db/local_db_reinitialization_gate.h"
#include "tests/support/event_loop.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace zym {
namespace {

using namespace std::chrono_literals;

[[nodiscard]] QCoro::Task<bool> slowAction(int* calls, bool result) {
  ++*calls;
  co_await QCoro::sleepFor(1ms);
  co_return result;
}

[[nodiscard]] QCoro::Task<bool> failingAction(int* calls) {
  ++*calls;
  co_await QCoro::sleepFor(1ms);
  throw std::runtime_error("reopen failed");
}

[[nodiscard]] QCoro::Task<> collect(QCoro::Task<bool> task, std::optional<bool>* result,
                                    QString* error) {
  try {
    *result = co_await std::move(task);
  } catch (const std::exception& failure) {
    *error = QString::fromUtf8(failure.what());
  }
}

TEST(LocalDbReinitializationGateTest, CallersDuringARunShareItsOutcome) {
  LocalDbReinitializationGate gate;
  int calls = 0;
  std::optional<bool> first;
  std::optional<bool> second;
  QString error;
  auto a = collect(gate.run([&] { return slowAction(&calls, true); }), &first, &error);
  EXPECT_TRUE(gate.isRunning());
  auto b = collect(gate.run([&] { return slowAction(&calls, false); }), &second, &error);
  ASSERT_TRUE(testsupport::waitUntil([&] { return first && second; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(first, true);
  EXPECT_EQ(second, true);
  EXPECT_FALSE(gate.isRunning());

  // Once it has finished, the next caller starts a run of its own.
  EXPECT_FALSE(testsupport::runTask(gate.run([&] { return slowAction(&calls, false); })));
  EXPECT_EQ(calls, 2);
}

TEST(LocalDbReinitializationGateTest, AFailedRunFailsEveryWaitingCallerAndFreesTheGate) {
  LocalDbReinitializationGate gate;
  int calls = 0;
  std::optional<bool> first;
  std::optional<bool> second;
  QString firstError;
  QString secondError;
  auto a = collect(gate.run([&] { return failingAction(&calls); }), &first, &firstError);
  auto b = collect(gate.run([&] { return slowAction(&calls, true); }), &second, &secondError);
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return !firstError.isEmpty() && !secondError.isEmpty(); }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(firstError, QStringLiteral("reopen failed"));
  EXPECT_EQ(secondError, QStringLiteral("reopen failed"));
  EXPECT_FALSE(gate.isRunning());
  EXPECT_TRUE(testsupport::runTask(gate.run([&] { return slowAction(&calls, true); })));
}

}  // namespace
}  // namespace zym
