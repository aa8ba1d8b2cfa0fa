#include "model/data_controller/payment_return_bridge.h"

#include "model/data_controller/link_pages.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <QDateTime>

#include <exception>

namespace model {

const QString PaymentReturnBridge::kDocIdKey = QStringLiteral("pending_phonepe_payment_doc_id");
const QString PaymentReturnBridge::kOrderIdKey = QStringLiteral("pending_phonepe_order_id");
const QString PaymentReturnBridge::kReturnRouteKey = QStringLiteral("pending_phonepe_return_route");
const QString PaymentReturnBridge::kMethodKey = QStringLiteral("pending_phonepe_payment_method");
const QString PaymentReturnBridge::kTimestampKey = QStringLiteral("pending_phonepe_timestamp");

PhonePePaymentStatusResult PhonePePaymentStatusResult::fromAnswer(const QStringList& answer) {
  return {answer.isEmpty() ? QStringLiteral("unknown") : answer.at(0), answer.value(1),
          answer.value(2)};
}

PaymentReturnBridge::PaymentReturnBridge(std::shared_ptr<preferences::PreferenceStore> store,
                                         LinkPages& pages, Hooks hooks)
    : store_(std::move(store)), pages_(pages), hooks_(std::move(hooks)) {}

std::int64_t PaymentReturnBridge::now() const {
  return hooks_.nowMs ? hooks_.nowMs() : QDateTime::currentMSecsSinceEpoch();
}

bool PaymentReturnBridge::storedPaymentExpired() const {
  const qint64 stamp = store_->getInt(kTimestampKey).value_or(0);
  return stamp > 0 && now() - stamp > kExpiryMs;
}

QCoro::Task<> PaymentReturnBridge::rememberPendingPhonePePayment(QString orderId,
                                                                 QString paymentDocId,
                                                                 QString returnRoute, int method) {
  docId_ = paymentDocId;
  orderId_ = orderId;
  returnRoute_ = returnRoute;
  method_ = method;
  try {
    store_->setString(kDocIdKey, paymentDocId);
    store_->setString(kOrderIdKey, orderId);
    store_->setString(kReturnRouteKey, returnRoute);
    store_->setInt(kMethodKey, method);
    store_->setInt(kTimestampKey, now());
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Pending PhonePe save error: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
  co_return;
}

QCoro::Task<> PaymentReturnBridge::restorePendingPhonePePayment() {
  try {
    if (storedPaymentExpired()) {
      co_await clearPendingPhonePePayment();
      co_return;
    }
    docId_ = store_->getString(kDocIdKey).value_or(QString());
    orderId_ = store_->getString(kOrderIdKey).value_or(QString());
    returnRoute_ = store_->getString(kReturnRouteKey).value_or(QString());
    method_ = static_cast<int>(store_->getInt(kMethodKey).value_or(kPhonePeMethod));
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Pending PhonePe restore error: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
}

QCoro::Task<> PaymentReturnBridge::clearPendingPhonePePayment() {
  docId_.clear();
  orderId_.clear();
  returnRoute_.clear();
  method_ = kPhonePeMethod;
  try {
    for (const QString& key :
         {kDocIdKey, kOrderIdKey, kReturnRouteKey, kMethodKey, kTimestampKey}) {
      store_->remove(key);
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Pending PhonePe clear error: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
  co_return;
}

QCoro::Task<PhonePePaymentStatusResult> PaymentReturnBridge::getPhonePeSdkPaymentStatus(
    QString paymentDocId, QString orderId) {
  const QStringList answer = co_await hooks_.getPhonePeSdkPaymentStatus(paymentDocId, orderId);
  auto result = PhonePePaymentStatusResult::fromAnswer(answer);
  runtime::debugPrint(QStringLiteral("[PhonePeSDK] getPhonePeSdkPaymentStatus: paymentDocId=") +
                      paymentDocId + QStringLiteral(", orderId=") + result.orderId +
                      QStringLiteral(", status=") + result.status + QStringLiteral(", error=") +
                      result.error);
  co_return result;
}

QCoro::Task<> PaymentReturnBridge::checkPendingPhonePePaymentStatus() {
  if (phonePeCheckRunning_ || docId_.isEmpty()) {
    co_return;
  }
  phonePeCheckRunning_ = true;
  try {
    runtime::debugPrint(QStringLiteral("Checking pending PhonePe payment status: paymentDocId=") +
                        docId_ + QStringLiteral(", orderId=") + orderId_);
    if (storedPaymentExpired()) {
      co_await clearPendingPhonePePayment();
    } else {
      const auto result = co_await getPhonePeSdkPaymentStatus(docId_, orderId_);
      if (!result.orderId.isEmpty() && result.orderId != orderId_ && !docId_.isEmpty()) {
        co_await rememberPendingPhonePePayment(result.orderId, docId_, returnRoute_);
      }
      if (result.isSuccess()) {
        co_await openPaymentResultPage(true);
      } else if (result.isFailed()) {
        co_await openPaymentResultPage(false);
      } else if (result.isNotStarted()) {
        co_await clearPendingPhonePePayment();
      } else {
        runtime::debugPrint(QStringLiteral("Pending PhonePe payment still unresolved: status=") +
                            result.status + QStringLiteral(", error=") + result.error);
      }
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Pending PhonePe status check error: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
  phonePeCheckRunning_ = false;
}

QCoro::Task<> PaymentReturnBridge::openPaymentResultPage(bool success) {
  if (paymentResultOpening_) {
    co_return;
  }
  paymentResultOpening_ = true;
  const QString docId = docId_;
  try {
    runtime::debugPrint(QStringLiteral("PhonePe payment result received: success=") +
                        (success ? QStringLiteral("true") : QStringLiteral("false")) +
                        QStringLiteral(", pendingPaymentDocId=") + docId +
                        QStringLiteral(", pendingReturnRoute=") + returnRoute_);
    if (hooks_.refreshUser) {
      try {
        co_await hooks_.refreshUser();
      } catch (...) {
        runtime::debugPrint(QStringLiteral("User refresh error after payment: ") +
                            runtime::exceptionMessage(std::current_exception()));
      }
    }
    co_await clearPendingPhonePePayment();
    if (success) {
      pages_.openPaymentSuccess();
    } else {
      pages_.openPaymentFailed(docId);
    }
    ++resultPagesOpened_;
  } catch (...) {
    paymentResultOpening_ = false;
    throw;
  }
  paymentResultOpening_ = false;
}

QCoro::Task<bool> PaymentReturnBridge::handlePaymentResultLink(bool success) {
  const int before = resultPagesOpened_;
  if (docId_.isEmpty()) {
    co_await openPaymentResultPage(success);
  } else {
    co_await checkPendingPhonePePaymentStatus();
  }
  co_return resultPagesOpened_ != before;
}

QCoro::Task<bool> PaymentReturnBridge::recheckOnColdStart(PaidCheck isPaid) {
  const QString docId = docId_;
  if (docId.isEmpty()) {
    co_return false;
  }
  const int before = resultPagesOpened_;
  bool paid = false;
  try {
    paid = co_await isPaid(docId);
  } catch (...) {
    runtime::debugPrint(QStringLiteral("[PendingPayment] #950 cold start recheck failed for ") +
                        docId + QStringLiteral(": ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
  if (paid) {
    co_await openPaymentResultPage(true);
  } else {
    co_await checkPendingPhonePePaymentStatus();
  }
  co_return resultPagesOpened_ != before;
}

}  // namespace model
