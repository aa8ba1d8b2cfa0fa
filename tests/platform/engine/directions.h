#pragma once

#include "platform/engine/binary_messenger.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace enginetest {

// Channels work the same both ways: tests run once from the platform to the application
// and once the other way.
enum class Direction { PlatformToApp, AppToPlatform };

inline engine::BinaryMessenger* sendingSide(engine::ChannelBus& bus, Direction direction) {
  return direction == Direction::PlatformToApp ? bus.platformMessenger() : bus.appMessenger();
}

inline engine::BinaryMessenger* receivingSide(engine::ChannelBus& bus, Direction direction) {
  return direction == Direction::PlatformToApp ? bus.appMessenger() : bus.platformMessenger();
}

inline void PrintTo(Direction direction, std::ostream* os) {
  *os << (direction == Direction::PlatformToApp ? "PlatformToApp" : "AppToPlatform");
}

inline std::string directionName(const ::testing::TestParamInfo<Direction>& info) {
  return info.param == Direction::PlatformToApp ? "PlatformToApp" : "AppToPlatform";
}

#define ENGINETEST_BOTH_DIRECTIONS(suite)                                             \
  INSTANTIATE_TEST_SUITE_P(BothDirections, suite,                                     \
                           ::testing::Values(::enginetest::Direction::PlatformToApp,  \
                                             ::enginetest::Direction::AppToPlatform), \
                           ::enginetest::directionName)

}  // namespace enginetest
