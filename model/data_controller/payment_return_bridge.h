#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace preferences {
class PreferenceStore;
}

namespace model {

class LinkPages;

// The server's word on a PhonePe payment.
struct PhonePePaymentStatusResult final {
  QString status;
  QString orderId;
  QString error;

  [[nodiscard]] bool isSuccess() const { return status == QStringLiteral("success"); }
  [[nodiscard]] bool isFailed() const { return status == QStringLiteral("failed"); }
  [[nodiscard]] bool isNotStarted() const { return status == QStringLiteral("not_started"); }
  // Element 0 the status ("unknown" for an empty answer), 1 the order id, 2 the error.
  [[nodiscard]] static PhonePePaymentStatusResult fromAnswer(const QStringList& answer);
};

// A payment paid outside the application (the provider's flow reached through the back-end)
// is remembered on the device until the server has settled it, so that a pause, a restart
// or a result link brings the user to the right result page.
//
// A pending payment is given up only on the server's word: its status "failed" or
// "not_started" (never started), or a paid document. A result link, a document that reads
// unpaid or a read that fails leaves it pending and asks the server again.
class PaymentReturnBridge final {
 public:
  static constexpr int kPhonePeMethod = 3;
  static constexpr std::int64_t kExpiryMs = 900'000;

  // Preference keys (device-wide, not per instance).
  static const QString kDocIdKey;
  static const QString kOrderIdKey;
  static const QString kReturnRouteKey;
  static const QString kMethodKey;
  static const QString kTimestampKey;

  // The named server function GetPhonePeSdkPaymentStatus (paymentDocId, orderId).
  using StatusCall =
      std::function<QCoro::Task<QStringList>(const QString& paymentDocId, const QString& orderId)>;
  // Whether the payment document reads paid ("isPaid", or "paidSum" above 0); throws when it
  // cannot be read.
  using PaidCheck = std::function<QCoro::Task<bool>(const QString& paymentDocId)>;

  struct Hooks {
    StatusCall getPhonePeSdkPaymentStatus;
    // Re-reads the signed-in user so that it reflects the payment; may be empty.
    std::function<QCoro::Task<>()> refreshUser;
    // Milliseconds since the epoch; the system clock when empty.
    std::function<std::int64_t()> nowMs;
  };

  PaymentReturnBridge(std::shared_ptr<preferences::PreferenceStore> store, LinkPages& pages,
                      Hooks hooks);

  [[nodiscard]] const QString& pendingPhonePeDocId() const { return docId_; }
  [[nodiscard]] const QString& pendingPhonePeOrderId() const { return orderId_; }
  [[nodiscard]] const QString& pendingPhonePeReturnRoute() const { return returnRoute_; }
  [[nodiscard]] int pendingPaymentMethodValue() const { return method_; }

  QCoro::Task<> rememberPendingPhonePePayment(QString orderId, QString paymentDocId,
                                              QString returnRoute, int method = kPhonePeMethod);
  QCoro::Task<> restorePendingPhonePePayment();
  QCoro::Task<> clearPendingPhonePePayment();
  QCoro::Task<PhonePePaymentStatusResult> getPhonePeSdkPaymentStatus(QString paymentDocId,
                                                                     QString orderId);
  // On resume: asks the server and acts on its answer; never throws.
  QCoro::Task<> checkPendingPhonePePaymentStatus();
  // Opens the result page of a settled payment and forgets it.
  QCoro::Task<> openPaymentResultPage(bool success);
  // A result link from outside: with a pending payment the server decides (the link only
  // says where the user came from); without one the named page opens. True when a result
  // page was opened.
  QCoro::Task<bool> handlePaymentResultLink(bool success);
  // A payment left open by an earlier run, at a cold start: a paid document opens the
  // success page, anything else asks the server. True when a result page was opened.
  QCoro::Task<bool> recheckOnColdStart(PaidCheck isPaid);

 private:
  [[nodiscard]] std::int64_t now() const;
  [[nodiscard]] bool storedPaymentExpired() const;

  std::shared_ptr<preferences::PreferenceStore> store_;
  LinkPages& pages_;
  Hooks hooks_;
  QString docId_;
  QString orderId_;
  QString returnRoute_;
  int method_ = kPhonePeMethod;
  bool phonePeCheckRunning_ = false;
  bool paymentResultOpening_ = false;
  // Counts result pages opened, so a caller can tell whether its call opened one.
  int resultPagesOpened_ = 0;
};

}  // namespace model
