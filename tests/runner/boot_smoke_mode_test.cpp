#include "runner/boot_smoke_mode.h"

#include "tests/runner/scoped_environment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct SmokeCase {
  const char* name;
  std::optional<QByteArray> value;
  bool smoke;
};

void PrintTo(const SmokeCase& c, std::ostream* out) { *out << c.name; }

class BootSmokeModeTest : public ::testing::TestWithParam<SmokeCase> {};

TEST_P(BootSmokeModeTest, OnlyExactlyOneTurnsItOn) {
  const runnertest::ScopedEnvironment environment("ZELVARO_BOOT_SMOKE", GetParam().value);
  EXPECT_EQ(runner::bootSmokeModeRequested(), GetParam().smoke);
}

INSTANTIATE_TEST_SUITE_P(Cases, BootSmokeModeTest,
                         ::testing::Values(SmokeCase{"one", "1", true},
                                           SmokeCase{"ten", "10", false},
                                           SmokeCase{"zero", "0", false},
                                           SmokeCase{"empty", "", false},
                                           SmokeCase{"unset", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
