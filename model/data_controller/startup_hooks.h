#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace zym {
class ZymDataItem;
}

namespace model {

// What the start-up asks of features that are installed later: start links, invitation
// accounts, the live match resume, the required start actions and the dashboards. Each hook
// that is not installed gives the neutral answer: no link waits or opens, nothing is
// restored or resumed, no start action is required, and the dashboards are off.
struct StartupHooks final {
  // A start link waits to be handled.
  std::function<bool()> hasPendingStartIntent;
  // Opens the pending start link; whether one was handled.
  std::function<QCoro::Task<bool>()> checkStartDeepLink;
  // The pending start link opens a broadcast screen.
  std::function<bool()> opensVideoStreaming;
  // Restores a waiting invitation account; whether it did.
  std::function<QCoro::Task<bool>()> restorePendingInviteAccount;
  // Reopens the live match that `userId` was conducting; whether it did.
  std::function<QCoro::Task<bool>(QString userId)> tryResumeLiveMatch;
  // Refreshes the required start actions of the user; how many there are.
  std::function<QCoro::Task<int>(bool quiet)> requiredStartActionCount;
  // Whether the dashboards are on for the user.
  std::function<bool(const zym::ZymDataItem& user)> dashboardEnabledFor;
  // Whether the dashboard cache holds a fresh snapshot for the user.
  std::function<QCoro::Task<bool>(QString userId)> hasFreshDashboardSnapshot;

  // The hooks of this run.
  [[nodiscard]] static StartupHooks& installed();
};

}  // namespace model
