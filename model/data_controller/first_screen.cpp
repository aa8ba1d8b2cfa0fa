#include "model/data_controller/first_screen.h"

namespace model {
namespace {

constexpr int kPlayer = 1;
constexpr int kCoach = 2;
constexpr int kParent = 3;
constexpr int kFan = 5;

FirstScreenDecision opened(int rule, QString route, bool dropReadAhead) {
  FirstScreenDecision decision;
  decision.rule = rule;
  decision.route = std::move(route);
  decision.dropMatchListReadAhead = dropReadAhead;
  decision.checkForUpdates = true;
  return decision;
}

template <typename T>
QCoro::Task<T> askOr(const std::function<QCoro::Task<T>()>& probe, T fallback) {
  if (!probe) co_return fallback;
  auto probeTask = probe();
  co_return co_await std::move(probeTask);
}

}  // namespace

bool holdsId(const QString& id) {
  return !id.isEmpty() && id != QStringLiteral("00000000-0000-0000-0000-000000000000");
}

QCoro::Task<FirstScreenDecision> decideFirstScreen(FirstScreenFacts facts,
                                                   FirstScreenProbes probes) {
  // 1: no user, or an anonymous session: a start link, else the organiser list.
  if (facts.userEmpty || facts.anonymous) {
    auto linkTask = askOr<bool>(probes.checkStartDeepLink, false);
    if (co_await std::move(linkTask)) {
      FirstScreenDecision decision;
      decision.rule = 1;
      decision.action = FirstScreenAction::linkOpened;
      co_return decision;
    }
    const QString route = QStringLiteral("/companys-list");
    FirstScreenDecision decision = opened(1, route, route != QStringLiteral("/match_list"));
    decision.refreshOrganisers = true;
    co_return decision;
  }
  // 2: the user agreement is not signed.
  if (!facts.eulaSignatures.empty() && !facts.eulaSignatures.front()) {
    FirstScreenDecision decision = opened(
        2,
        facts.languageIdEmpty ? QStringLiteral("/first_start_hello_page") : QStringLiteral("/eula"),
        true);
    decision.action = FirstScreenAction::eulaFlow;
    co_return decision;
  }
  // 3: an invitation account was restored and its link opened.
  auto restoreTask = askOr<bool>(probes.restorePendingInviteAccount, false);
  bool inviteLinkOpened = co_await std::move(restoreTask);
  if (inviteLinkOpened) {
    auto inviteLinkTask = askOr<bool>(probes.checkStartDeepLink, false);
    inviteLinkOpened = co_await std::move(inviteLinkTask);
  }
  if (inviteLinkOpened) {
    FirstScreenDecision decision;
    decision.rule = 3;
    decision.action = FirstScreenAction::linkOpened;
    co_return decision;
  }
  // 4: the profile lacks a type, an e-mail or (for the team roles) a team.
  const bool teamRole = facts.userType == kParent || facts.userType == kFan ||
                        facts.userType == kPlayer || facts.userType == kCoach;
  if (facts.userType == 0 || facts.emailEmpty ||
      (!facts.hasCurrentTeam && !facts.skipWelcome && teamRole)) {
    const QString route = QStringLiteral("/user_options_edit");
    co_return opened(4, route, true);
  }
  const bool intentPending = probes.hasPendingStartIntent && probes.hasPendingStartIntent();
  // 5: a start link.
  auto startLinkTask = askOr<bool>(probes.checkStartDeepLink, false);
  if (co_await std::move(startLinkTask)) {
    FirstScreenDecision decision;
    decision.rule = 5;
    decision.action = FirstScreenAction::linkOpened;
    decision.dropMatchListReadAhead = true;
    co_return decision;
  }
  // 6: the live match the user was conducting.
  bool resumed = false;
  if (probes.tryResumeLiveMatch) {
    auto tryResumeLiveMatchTask = probes.tryResumeLiveMatch(intentPending);
    resumed = co_await std::move(tryResumeLiveMatchTask);
  }
  if (resumed) {
    FirstScreenDecision decision;
    decision.rule = 6;
    decision.action = FirstScreenAction::liveMatch;
    decision.dropMatchListReadAhead = true;
    co_return decision;
  }
  // 7: an action left by a registration screen.
  if (facts.pendingLoginAction) {
    FirstScreenDecision decision;
    decision.rule = 7;
    decision.action = FirstScreenAction::loginAction;
    decision.dropMatchListReadAhead = true;
    decision.checkForUpdates = true;
    co_return decision;
  }
  // 8: players and parents with required start actions.
  if (facts.userType == kPlayer || facts.userType == kParent) {
    auto actionsTask = askOr<int>(probes.requiredStartActionCount, 0);
    const int actions = co_await std::move(actionsTask);
    const QString route = actions > 0 ? QStringLiteral("/main") : facts.roleStartRoute;
    co_return opened(8, route, route != QStringLiteral("/match_list"));
  }
  // 9: the role start route.
  co_return opened(9, facts.roleStartRoute, facts.roleStartRoute != QStringLiteral("/match_list"));
}

bool shouldOpenStartRoute(const QString& route, bool fromOffline, const QString& currentRoute) {
  if (!fromOffline) return true;
  return currentRoute == QStringLiteral("/dashboard") && route != QStringLiteral("/dashboard");
}

}  // namespace model
