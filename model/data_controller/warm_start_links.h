#pragma once

#include "model/data_controller/link_objects.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace model {

class LinkPages;
class PaymentReturnBridge;
struct PendingStartLink;

// The path of an incoming link as the routing reads it: host "api" joins the path
// ("/api/GetAccess"), "/app/" is dropped, a leading "/" added; may be empty.
[[nodiscard]] QString normalizeIncomingDeepLinkPath(const QUrl& uri);
// Case-insensitive tests of a normalised path.
[[nodiscard]] bool isGetAccessLinkPath(const QString& path);
[[nodiscard]] bool isPaymentFailedLinkPath(const QString& path);
[[nodiscard]] bool isPaymentSuccessfulLinkPath(const QString& path);
// The post id of "/social/post/<id>" (trailing slashes ignored) or of "/social/post" with an
// "id"; none otherwise.
[[nodiscard]] std::optional<QString> socialPostIdFromPath(const QString& path,
                                                          const QString& idQuery);
// "/u/<name>", or a single segment that is a valid name and no route of the application.
[[nodiscard]] std::optional<QString> directLinkNameFromPath(const QString& path);

struct WarmStartLinkServices {
  LinkPages* pages = nullptr;
  PaymentReturnBridge* payments = nullptr;
  LinkObjectLookup lookup;
  // The start-up data load has completed (providerDataLoaded and warmStartReady).
  std::function<bool()> warmReady;
  // Clears startRouteTaken and chooses the first screen again after the next frame.
  std::function<void()> restartFirstScreen;
  // The link handler opens and activates the access-granting link.
  std::function<QCoro::Task<>(const QString& linkId)> openAccessLink;
  // Runs the cold-start check (direct links are resolved there).
  std::function<QCoro::Task<>()> checkDeepLink;
  // Registration telemetry: a breadcrumb or a warning with its data.
  std::function<void(const QString& message, const QVariantMap& data)> breadcrumb;
  std::function<void(const QString& message, const QVariantMap& data)> warning;
};

// Links that reach the running application: payment results, access-granting links,
// certificates, social posts, direct links and object pages, opened at once on top of the
// current route. Access-granting and certificate links that come before the start-up data
// load are left in the pending start link for the first screen.
class WarmStartLinks final {
 public:
  WarmStartLinks(PendingStartLink& link, WarmStartLinkServices services);

  // Routes one link; never throws.
  QCoro::Task<> handleWarmStartDeepLink(QUrl uri);
  QCoro::Task<> handleGetAccessDeepLink(QUrl uri);
  QCoro::Task<> handleWarmStartDiplomaDeepLink(QString diplomaId);

  [[nodiscard]] bool getAccessInProgress() const { return getAccessInProgress_; }

 private:
  void openObjectPage(const QString& path, const QString& id);
  QCoro::Task<> openPaymentResult(bool success);

  PendingStartLink& link_;
  WarmStartLinkServices services_;
  bool getAccessInProgress_ = false;
};

}  // namespace model
