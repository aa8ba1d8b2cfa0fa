#include "service/instance_config.h"

#include "platform/runtime/errors.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using service::InstanceConfig;

struct KeyCase {
  int instanceId;
  const char* expectedSuffix;
  const char* expectedKey;
};

TEST(InstanceConfigKeys, SuffixAndKeyPerInstance) {
  for (const KeyCase& c : {KeyCase{0, "", "link_language"}, KeyCase{2, "_2", "link_language_2"},
                           KeyCase{12, "_12", "link_language_12"}}) {
    SCOPED_TRACE(c.instanceId);
    EXPECT_EQ(InstanceConfig::suffixFor(c.instanceId), QString::fromUtf8(c.expectedSuffix));
    EXPECT_EQ(InstanceConfig::keyFor(QStringLiteral("link_language"), c.instanceId),
              QString::fromUtf8(c.expectedKey));
  }
}

// The process-wide front reads the real variable. A number past the port range fails before
// binding anything, which keeps the machine's real marker ports out of the test; the first
// failure still counts as resolved.
TEST(InstanceConfigProcess, ResolvesOnceFromEnvironmentAndKeepsZeroAfterFailure) {
  setenv("ZELVARO_INSTANCE", "99999", 1);

  EXPECT_THROW(testsupport::runTask(InstanceConfig::ensureResolved()), runtime::ArgumentError);
  EXPECT_NO_THROW(testsupport::runTask(InstanceConfig::ensureResolved()));

  unsetenv("ZELVARO_INSTANCE");
  EXPECT_EQ(InstanceConfig::id(), 0);
  EXPECT_EQ(InstanceConfig::suffix(), QString());
  EXPECT_EQ(InstanceConfig::key(QStringLiteral("link_language")), QStringLiteral("link_language"));
}

}  // namespace
