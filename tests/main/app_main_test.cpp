#include "main/app_main.h"

#include <gtest/gtest.h>

namespace {

struct SmokeSwitchCase {
  const char* value;
  bool isSet;
  bool smoke;
};

TEST(AppMainTest, OnlyExactlyOneSelectsTheSmokeTest) {
  const SmokeSwitchCase cases[] = {
      {"1", true, true}, {"true", true, false}, {"01", true, false},
      {"", true, false}, {"10", true, false},   {"1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zelvaro_main::isBootSmokeValue(QByteArray(c.value), c.isSet), c.smoke)
        << "value '" << c.value << "' set=" << c.isSet;
  }
}

}  // namespace
