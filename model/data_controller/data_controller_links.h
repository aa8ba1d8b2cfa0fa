#pragma once

#include "model/data_controller/cold_start_links.h"
#include "model/data_controller/invite_account_flow.h"
#include "model/data_controller/link_pages_relay.h"
#include "model/data_controller/notification_opening.h"
#include "model/data_controller/payment_return_bridge.h"
#include "model/data_controller/warm_start_links.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>

namespace model {

class DataController;

// The link, payment, invitation and notification handling of the central controller, wired
// to the data framework, the named server functions and the pending start link of the run.
// Owned by the controller and alive as long as it is.
class DataControllerLinks final {
 public:
  explicit DataControllerLinks(DataController& controller);
  ~DataControllerLinks();

  // The screens' side; set by the application root once its navigator exists.
  [[nodiscard]] LinkPagesRelay& pages() { return pages_; }
  [[nodiscard]] PaymentReturnBridge& payments() { return *payments_; }
  [[nodiscard]] WarmStartLinks& warmLinks() { return *warmLinks_; }
  [[nodiscard]] InviteAccountFlow& invites() { return *invites_; }
  [[nodiscard]] NotificationOpening& notifications() { return *notifications_; }

  // Hands the start link checks, the invitation restore and the broadcast-screen test to the
  // first-screen logic.
  void installStartupHooks();
  // Opens what the pending start link names (the cold-start order of priority).
  [[nodiscard]] QCoro::Task<bool> checkDeepLink();
  // A link handed to the running application.
  [[nodiscard]] QCoro::Task<> handleWarmStartDeepLink(QUrl uri);

 private:
  [[nodiscard]] QCoro::Task<> openAccessLink(QString linkId);
  [[nodiscard]] ColdStartLinkServices coldServices();
  [[nodiscard]] WarmStartLinkServices warmServices();
  [[nodiscard]] InviteAccountServices inviteServices();

  DataController& controller_;
  LinkPagesRelay pages_;
  std::unique_ptr<PaymentReturnBridge> payments_;
  std::unique_ptr<InviteAccountFlow> invites_;
  std::unique_ptr<WarmStartLinks> warmLinks_;
  std::unique_ptr<NotificationOpening> notifications_;
};

}  // namespace model
