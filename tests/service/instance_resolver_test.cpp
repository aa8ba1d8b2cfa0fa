#include "service/instance_resolver.h"

#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "service/instance_config.h"
#include "service/marker_bind_error.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace {

using service::InstanceConfig;
using service::InstanceResolver;

constexpr int slotCount = 16;
// One port past the slots too, to see that resolving never goes beyond them.
constexpr int checkedPorts = slotCount + 1;

std::unique_ptr<QTcpServer> listenOn(int port) {
  auto server = std::make_unique<QTcpServer>();
  if (!server->listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
    return nullptr;
  }
  return server;
}

bool portHeld(int port) { return listenOn(port) == nullptr; }

// A base port whose checked range is free right now. Started from the process id so that
// test cases run in parallel by ctest look at different ranges; kept below the ephemeral
// ports (32768 and up) that other tests' servers on port 0 are given, so none of them can
// take a port of the range between the check and its use.
quint16 findFreeBase() {
  constexpr int first = 20000;
  constexpr int span = 12000;
  const int start =
      static_cast<int>(QCoreApplication::applicationPid() % (span / checkedPorts)) * checkedPorts;
  for (int attempt = 0; attempt < span / checkedPorts; ++attempt) {
    const int base = first + (start + attempt * checkedPorts) % span;
    std::vector<std::unique_ptr<QTcpServer>> probes;
    for (int i = 0; i < checkedPorts; ++i) {
      auto probe = listenOn(base + i);
      if (!probe) {
        break;
      }
      probes.push_back(std::move(probe));
    }
    if (probes.size() == checkedPorts) {
      return static_cast<quint16>(base);
    }
  }
  throw std::runtime_error("no free range of loopback ports");
}

std::vector<std::unique_ptr<QTcpServer>> holdPorts(const std::vector<int>& ports) {
  std::vector<std::unique_ptr<QTcpServer>> held;
  for (int port : ports) {
    auto server = listenOn(port);
    if (!server) {
      throw std::runtime_error("test could not hold a port it found free");
    }
    held.push_back(std::move(server));
  }
  return held;
}

std::vector<int> heldRange(int base, int count) {
  std::vector<int> ports;
  for (int i = 0; i < count; ++i) {
    ports.push_back(base + i);
  }
  return ports;
}

class PrintCapture final {
 public:
  PrintCapture() {
    previous = runtime::setPrintSink([this](const QString& line) { lines.append(line); });
  }
  ~PrintCapture() { runtime::setPrintSink(std::move(previous)); }

  QStringList lines;

 private:
  runtime::PrintSink previous;
};

class InstanceResolverTest : public ::testing::Test {
 protected:
  quint16 base = findFreeBase();
};

// Automatic numbering: unset, empty, negative or non-integer values all take the first free
// slot. Slot 0 is held in most rows so that a value misread as 0 would show.
struct AutomaticCase {
  const char* name;
  QString env;
  int heldLeadingSlots;
  int expectedId;
};

class AutomaticNumberingTest : public InstanceResolverTest,
                               public ::testing::WithParamInterface<AutomaticCase> {};

TEST_P(AutomaticNumberingTest, TakesFirstFreeSlotAndHoldsIt) {
  const AutomaticCase& c = GetParam();
  auto held = holdPorts(heldRange(base, c.heldLeadingSlots));
  PrintCapture printed;

  InstanceResolver resolver(base, slotCount, c.env);

  EXPECT_EQ(resolver.id(), c.expectedId);
  EXPECT_EQ(resolver.markerPort(), std::optional<quint16>(base + c.expectedId));
  EXPECT_TRUE(portHeld(base + c.expectedId));
  EXPECT_FALSE(portHeld(base + c.expectedId + 1));
  EXPECT_TRUE(printed.lines.isEmpty()) << printed.lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Values, AutomaticNumberingTest,
    ::testing::Values(AutomaticCase{"unset_nothing_held", QString(), 0, 0},
                      AutomaticCase{"empty_first_slot_held", QStringLiteral(""), 1, 1},
                      AutomaticCase{"unset_three_slots_held", QString(), 3, 3},
                      AutomaticCase{"negative", QStringLiteral("-1"), 1, 1},
                      AutomaticCase{"letters", QStringLiteral("abc"), 1, 1},
                      AutomaticCase{"overflowing", QStringLiteral("99999999999999999999"), 1, 1},
                      AutomaticCase{"sign_only", QStringLiteral("+"), 1, 1},
                      AutomaticCase{"fraction", QStringLiteral("1.5"), 1, 1},
                      AutomaticCase{"hex", QStringLiteral("0x2"), 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An explicit number is taken as is, past free lower slots.
struct ExplicitCase {
  const char* name;
  QString env;
  int expectedId;
};

class ExplicitNumberTest : public InstanceResolverTest,
                           public ::testing::WithParamInterface<ExplicitCase> {};

TEST_P(ExplicitNumberTest, TakesRequestedNumberAndHoldsItsSlot) {
  const ExplicitCase& c = GetParam();

  InstanceResolver resolver(base, slotCount, c.env);

  EXPECT_EQ(resolver.id(), c.expectedId);
  EXPECT_EQ(resolver.markerPort(), std::optional<quint16>(base + c.expectedId));
  EXPECT_TRUE(portHeld(base + c.expectedId));
  if (c.expectedId != 0) {
    EXPECT_FALSE(portHeld(base));
  }
}

INSTANTIATE_TEST_SUITE_P(Values, ExplicitNumberTest,
                         ::testing::Values(ExplicitCase{"padded", QStringLiteral(" 3 "), 3},
                                           ExplicitCase{"plus_sign", QStringLiteral("+2"), 2},
                                           ExplicitCase{"zero", QStringLiteral("0"), 0},
                                           ExplicitCase{"leading_zeros", QStringLiteral("007"), 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstanceResolverTest, ExplicitNumberWhoseSlotIsTakenStandsWithWarning) {
  auto held = holdPorts({base + 2});
  PrintCapture printed;

  InstanceResolver resolver(base, slotCount, QStringLiteral("2"));

  EXPECT_EQ(resolver.id(), 2);
  EXPECT_EQ(resolver.markerPort(), std::nullopt);
  EXPECT_FALSE(portHeld(base)) << "must not fall back to another slot";
  EXPECT_EQ(printed.lines,
            QStringList{QStringLiteral(
                            "[InstanceConfig] WARNING: marker-порт %1 занят — ZELVARO_INSTANCE=2 "
                            "конфликтует с другим инстансом, изоляция не гарантирована.")
                            .arg(base + 2)});
}

TEST_F(InstanceResolverTest, AllSlotsTakenFallsBackToZeroWithWarning) {
  auto held = holdPorts(heldRange(base, slotCount));
  PrintCapture printed;

  InstanceResolver resolver(base, slotCount, QString());

  EXPECT_EQ(resolver.id(), 0);
  EXPECT_EQ(resolver.markerPort(), std::nullopt);
  EXPECT_FALSE(portHeld(base + slotCount)) << "must not look past the last slot";
  EXPECT_EQ(printed.lines, QStringList{QStringLiteral(
                               "[InstanceConfig] WARNING: все 16 marker-слотов заняты — "
                               "фолбэк на id=0, изоляция этого инстанса не гарантирована.")});
}

// Numbers whose port lies past 65535, including one that would wrap back to the base port
// if narrowed to 16 or 32 bits.
TEST_F(InstanceResolverTest, NumberWhosePortExceedsRangeIsRejectedWithoutBinding) {
  for (const qint64 number : {qint64(65536 - base), qint64(1) << 32}) {
    SCOPED_TRACE(number);
    try {
      InstanceResolver resolver(base, slotCount, QString::number(number));
      ADD_FAILURE() << "accepted instance " << number << " on port "
                    << resolver.markerPort().value_or(0);
    } catch (const runtime::ArgumentError& e) {
      const QString message = QString::fromStdString(e.what());
      EXPECT_TRUE(message.contains(QString::number(base + number))) << e.what();
      EXPECT_TRUE(message.contains(QString::number(number))) << e.what();
    }
    for (int port : heldRange(base, checkedPorts)) {
      EXPECT_FALSE(portHeld(port)) << port;
    }
  }
}

TEST(InstanceResolverSlots, RangeBeyondPortSpaceIsRejected) {
  EXPECT_THROW(InstanceResolver(65530, slotCount, QString()), runtime::ArgumentError);
  EXPECT_THROW(InstanceResolver(0, slotCount, QString()), runtime::ArgumentError);
}

// Lets the process open no further descriptors while alive, so that creating a socket fails
// with something other than "address in use".
class DescriptorExhaustion final {
 public:
  DescriptorExhaustion() {
    getrlimit(RLIMIT_NOFILE, &saved);
    const int probe = open("/dev/null", O_RDONLY);
    close(probe);
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(probe) + 4;
    setrlimit(RLIMIT_NOFILE, &limited);
    // Fills any holes below the limit as well.
    for (int fd = open("/dev/null", O_RDONLY); fd >= 0; fd = open("/dev/null", O_RDONLY)) {
      fillers.push_back(fd);
    }
    exhausted = errno == EMFILE;
  }
  ~DescriptorExhaustion() {
    for (int fd : fillers) {
      close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &saved);
  }

  bool exhausted = false;

 private:
  rlimit saved{};
  std::vector<int> fillers;
};

TEST_F(InstanceResolverTest, BindFailureOtherThanTakenPortPassesOut) {
  for (const QString& env : {QString(), QStringLiteral("1")}) {
    SCOPED_TRACE(env.toStdString());
    std::optional<QString> error;
    {
      DescriptorExhaustion noDescriptors;
      ASSERT_TRUE(noDescriptors.exhausted);
      try {
        InstanceResolver resolver(base, slotCount, env);
      } catch (const service::MarkerBindError& e) {
        error = QString::fromStdString(e.what());
      }
    }
    ASSERT_TRUE(error.has_value()) << "resolved although no socket could be made";
    EXPECT_FALSE(portHeld(base + 1));
  }
}

}  // namespace
