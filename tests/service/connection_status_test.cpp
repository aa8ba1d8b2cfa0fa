#include <gtest/gtest.h>

#include "data_framework/transport/zym_request_outcome.h"
#include "tests/service/real_failures.h"
#include "tests/service/service_fixture.h"

namespace {

using namespace std::chrono_literals;
using service::ConnectionStatus;

class ConnectionStatusTest : public servicetest::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(server_.start());
    server_.failAlways(QStringLiteral("/Api/Busy"),
                       backend::BackendReply::error(503, QStringLiteral("busy")));
    zym::ZymRequestOutcome::observer() = [](const zym::ZymRequestOutcome& outcome) {
      ConnectionStatus::instance().noteRequestOutcome(outcome);
    };
    refused_ =
        servicetest::failureOfCall(servicetest::refusingAddress() + QStringLiteral("/Api/X"));
    ASSERT_TRUE(refused_);
  }
  void TearDown() override {
    zym::ZymRequestOutcome::observer() = nullptr;
    ServiceTest::TearDown();
  }
  ConnectionStatus& status() { return ConnectionStatus::instance(); }
  std::vector<servicetest::RecordingTelemetry::Crumb> crumbs(const QString& message) {
    std::vector<servicetest::RecordingTelemetry::Crumb> found;
    for (const auto& c : telemetry_->crumbs)
      if (c.message == message) found.push_back(c);
    return found;
  }

  backend::LocalBackend server_;
  std::exception_ptr refused_;
};

TEST_F(ConnectionStatusTest, AnsweredRefusalNeverLightsAndServerErrorAddsItsRequest) {
  const auto notFound =
      servicetest::failureOfCall(server_.baseUrl() + QStringLiteral("/Api/Nothing?token=secret"));
  ASSERT_TRUE(notFound);
  status().noteFailure(notFound, QStringLiteral("connect"));
  EXPECT_FALSE(status().indicator().value());
  EXPECT_FALSE(status().lastFailure());

  const auto busy =
      servicetest::failureOfCall(server_.baseUrl() + QStringLiteral("/Api/Busy?code=1234"));
  ASSERT_TRUE(busy);
  ASSERT_TRUE(status().lastRequestFailure());
  status().noteFailure(busy, QStringLiteral("onRetry"));
  EXPECT_TRUE(status().indicator().value());
  const QVariantMap failure = *status().lastFailure();
  EXPECT_EQ(failure.value(QStringLiteral("httpStatus")).toInt(), 503);
  EXPECT_EQ(failure.value(QStringLiteral("url")).toString(),
            server_.baseUrl() + QStringLiteral("/Api/Busy"));
  EXPECT_EQ(failure.value(QStringLiteral("source")).toString(), QStringLiteral("onRetry"));
  ASSERT_EQ(crumbs(QStringLiteral("connection lit")).size(), 1u);
}

TEST_F(ConnectionStatusTest, FlipWithinAnEpisodeAndOneStaleReport) {
  status().noteFailure(refused_, QStringLiteral("connect"));
  const auto start = clock_.now();
  EXPECT_TRUE(status().indicator().value());
  clock_.advance(10s);
  // A real answered request clears it.
  (void)servicetest::failureOfCall(server_.baseUrl() + QStringLiteral("/Api/GetServerTime"));
  EXPECT_FALSE(status().indicator().value());
  EXPECT_EQ(status().lastSuccessSource(), std::optional<QString>(QStringLiteral("http")));
  clock_.advance(20s);
  status().noteFailure(refused_, QStringLiteral("connect"));
  EXPECT_EQ(status().episodeStart(), std::optional(start));
  EXPECT_EQ(status().flipsInEpisode(), 1);
  EXPECT_EQ(status().successesInEpisode(), 1);
  EXPECT_TRUE(telemetry_->messages.empty());

  clock_.advance(30s);  // 60 s after the episode began
  ASSERT_EQ(telemetry_->messages.size(), 1u);
  const QVariantMap stale = telemetry_->messages[0].context;
  EXPECT_EQ(stale.value(QStringLiteral("litForSec")).toInt(), 60);
  EXPECT_EQ(stale.value(QStringLiteral("lastFailureSource")).toString(), QStringLiteral("connect"));
  EXPECT_EQ(stale.value(QStringLiteral("lastSuccessAgoSec")).toInt(), 50);
  clock_.advance(120s);
  status().noteFailure(refused_, QStringLiteral("connect"));  // still lit: no second report
  EXPECT_EQ(telemetry_->messages.size(), 1u);
}

TEST_F(ConnectionStatusTest, NewEpisodeAfterSixtySecondsAndNoStaleWithoutSuccess) {
  status().noteFailure(refused_, QStringLiteral("connect"));
  status().noteSuccess(QStringLiteral("sessionConfirmed"));
  clock_.advance(70s);
  status().noteFailure(refused_, QStringLiteral("connect"));
  EXPECT_EQ(status().episodeStart(), std::optional(clock_.now()));
  EXPECT_EQ(status().flipsInEpisode(), 0);
  EXPECT_EQ(crumbs(QStringLiteral("connection cleared")).size(), 1u);

  clock_.advance(61s);  // lit for 60 s without any success
  EXPECT_TRUE(telemetry_->messages.empty());
  EXPECT_FALSE(status().staleCheckScheduled());
}

TEST_F(ConnectionStatusTest, SuccessWhileClearOnlyNotesItAndLongMessagesAreCut) {
  status().noteSuccess(QStringLiteral("DataSaveQueue"));
  EXPECT_FALSE(status().indicator().value());
  EXPECT_FALSE(status().episodeStart());
  EXPECT_EQ(status().lastSuccessSource(), std::optional<QString>(QStringLiteral("DataSaveQueue")));
  EXPECT_TRUE(telemetry_->crumbs.empty());

  const auto description = service::describeConnectionError(
      std::make_exception_ptr(std::runtime_error(std::string(301, 'x'))));
  EXPECT_EQ(description.value(QStringLiteral("message")).toString(),
            QString(300, QLatin1Char('x')) + QStringLiteral("…"));
  const auto withAddress = service::describeConnectionError(std::make_exception_ptr(
      std::runtime_error("GET https://a.zelvaro.app/Api/Auth/PhoneLogin?code=1234&x=2 failed")));
  EXPECT_EQ(withAddress.value(QStringLiteral("message")).toString(),
            QStringLiteral("GET https://a.zelvaro.app/Api/Auth/PhoneLogin failed"));
  const auto real = service::describeConnectionError(refused_);
  EXPECT_EQ(real.value(QStringLiteral("type")).toString(), QStringLiteral("ZymApiException"));
  EXPECT_TRUE(real.contains(QStringLiteral("transport")));
}

}  // namespace
