// A payment paid outside the application: remembered on the device, checked with the server
// on resume, given up only on the server's word.
#include "model/data_controller/payment_return_bridge.h"
#include "platform/preferences/preference_store.h"
#include "recording_pages.h"
#include "tests/support/event_loop.h"

#include <QCoroSignal>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace linkstest {
namespace {

constexpr std::int64_t kMinute = 60'000;

class PaymentReturnBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = preferences::PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.sqlite")));
    bridge_ = makeBridge();
  }

  std::unique_ptr<model::PaymentReturnBridge> makeBridge() {
    return std::make_unique<model::PaymentReturnBridge>(
        store_, pages_,
        model::PaymentReturnBridge::Hooks{
            [this](const QString& docId, const QString& orderId) -> QCoro::Task<QStringList> {
              ++statusCalls_;
              asked_ << docId + QLatin1Char('/') + orderId;
              if (gate_) {
                co_await qCoro(gate_, &QTimer::timeout);
              }
              if (fail_) {
                throw std::runtime_error("connection refused");
              }
              co_return answer_;
            },
            [this]() -> QCoro::Task<> {
              orderIdAtRefresh_ = store_->getString(model::PaymentReturnBridge::kOrderIdKey);
              co_return;
            },
            [this] { return now_; }});
  }

  void remember(const QString& orderId = QStringLiteral("o1")) {
    testsupport::runTask(bridge_->rememberPendingPhonePePayment(orderId, QStringLiteral("doc-1"),
                                                                QStringLiteral("/tournament")));
  }
  void check() { testsupport::runTask(bridge_->checkPendingPhonePePaymentStatus()); }

  QTemporaryDir dir_;
  std::shared_ptr<preferences::PreferenceStore> store_;
  RecordingPages pages_;
  std::unique_ptr<model::PaymentReturnBridge> bridge_;
  QStringList answer_;
  QStringList asked_;
  std::optional<QString> orderIdAtRefresh_;
  std::int64_t now_ = 1'700'000'000'000;
  int statusCalls_ = 0;
  bool fail_ = false;
  QTimer* gate_ = nullptr;
};

TEST_F(PaymentReturnBridgeTest, RemembersAcrossARestart) {
  remember();
  EXPECT_EQ(store_->getInt(model::PaymentReturnBridge::kTimestampKey), now_);
  EXPECT_EQ(store_->getInt(model::PaymentReturnBridge::kMethodKey), 3);

  auto restarted = makeBridge();
  now_ += 14 * kMinute;
  testsupport::runTask(restarted->restorePendingPhonePePayment());
  EXPECT_EQ(restarted->pendingPhonePeDocId(), QStringLiteral("doc-1"));
  EXPECT_EQ(restarted->pendingPhonePeOrderId(), QStringLiteral("o1"));
  EXPECT_EQ(restarted->pendingPhonePeReturnRoute(), QStringLiteral("/tournament"));

  auto late = makeBridge();
  now_ += 2 * kMinute;
  testsupport::runTask(late->restorePendingPhonePePayment());
  EXPECT_TRUE(late->pendingPhonePeDocId().isEmpty());
  EXPECT_FALSE(store_->contains(model::PaymentReturnBridge::kDocIdKey));
}

TEST_F(PaymentReturnBridgeTest, ExpiryDecidesWhetherTheServerIsAsked) {
  answer_ = {QStringLiteral("pending")};
  remember();
  now_ += 14 * kMinute;
  check();
  EXPECT_EQ(statusCalls_, 1);
  EXPECT_EQ(bridge_->pendingPhonePeDocId(), QStringLiteral("doc-1"));

  now_ += 2 * kMinute;
  check();
  EXPECT_EQ(statusCalls_, 1);
  EXPECT_TRUE(bridge_->pendingPhonePeDocId().isEmpty());
  EXPECT_TRUE(pages_.events.isEmpty());
}

TEST_F(PaymentReturnBridgeTest, ActsOnTheServersAnswer) {
  const struct {
    QStringList answer;
    bool fails;
    bool keptPending;
    QStringList events;
  } cases[] = {
      {{QStringLiteral("success")}, false, false, {QStringLiteral("paymentSuccess")}},
      {{QStringLiteral("failed")}, false, false, {QStringLiteral("paymentFailed doc-1")}},
      {{QStringLiteral("not_started")}, false, false, {}},
      {{QStringLiteral("pending"), QString(), QStringLiteral("in progress")}, false, true, {}},
      {{}, false, true, {}},
      {{QStringLiteral("failed")}, true, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.join(',').toStdString() + (c.fails ? " (error)" : ""));
    pages_.events.clear();
    answer_ = c.answer;
    fail_ = c.fails;
    remember();
    check();
    EXPECT_EQ(pages_.events, c.events);
    EXPECT_EQ(bridge_->pendingPhonePeDocId().isEmpty(), !c.keptPending);
    EXPECT_EQ(store_->contains(model::PaymentReturnBridge::kDocIdKey), c.keptPending);
    testsupport::runTask(bridge_->clearPendingPhonePePayment());
  }
}

TEST_F(PaymentReturnBridgeTest, ANewOrderIdIsStoredBeforeTheResultPageOpens) {
  answer_ = {QStringLiteral("success"), QStringLiteral("o2")};
  remember();
  check();
  EXPECT_EQ(orderIdAtRefresh_, QStringLiteral("o2"));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("paymentSuccess")});
  EXPECT_FALSE(store_->contains(model::PaymentReturnBridge::kOrderIdKey));
}

TEST_F(PaymentReturnBridgeTest, TwoResumesInQuickSuccessionMakeOneStatusCall) {
  answer_ = {QStringLiteral("success")};
  remember();
  QTimer gate;
  gate.setSingleShot(true);
  gate_ = &gate;
  auto first = bridge_->checkPendingPhonePePaymentStatus();
  auto firstRun = [](QCoro::Task<> task) -> QCoro::Task<> { co_await std::move(task); };
  auto running = firstRun(std::move(first));
  ASSERT_TRUE(testsupport::waitUntil([&] { return statusCalls_ == 1; }));
  check();  // a second resume while the first check waits for the server
  EXPECT_EQ(statusCalls_, 1);
  gate.start(0);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !pages_.events.isEmpty(); }));
  EXPECT_EQ(pages_.events, QStringList{QStringLiteral("paymentSuccess")});
}

TEST_F(PaymentReturnBridgeTest, StatusAnswerParsing) {
  const auto empty = model::PhonePePaymentStatusResult::fromAnswer({});
  EXPECT_EQ(empty.status, QStringLiteral("unknown"));
  EXPECT_TRUE(empty.orderId.isEmpty());
  const auto full = model::PhonePePaymentStatusResult::fromAnswer(
      {QStringLiteral("not_started"), QStringLiteral("o9"), QStringLiteral("e")});
  EXPECT_TRUE(full.isNotStarted());
  EXPECT_FALSE(full.isFailed());
  EXPECT_EQ(full.orderId, QStringLiteral("o9"));
  EXPECT_EQ(full.error, QStringLiteral("e"));
}

}  // namespace
}  // namespace linkstest
