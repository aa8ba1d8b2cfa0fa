#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace model {

// What the first-screen decision reads of the loaded state.
struct FirstScreenFacts final {
  bool userEmpty = true;
  bool anonymous = true;
  // The last answer of the user-agreement check (empty until one arrived).
  std::vector<bool> eulaSignatures;
  bool languageIdEmpty = true;
  // EUserType value: 0 none, 1 player, 2 coach, 3 parent, 4 organizer, 5 fan, 6 referee.
  int userType = 0;
  bool emailEmpty = true;
  // Its currentTeamId holds an id.
  bool hasCurrentTeam = false;
  bool skipWelcome = false;
  bool pendingLoginAction = false;
  // The role start route ("/dashboard" or "/match_list").
  QString roleStartRoute;
};

// The steps of the decision that act as they are tried; each is asked only when the rules
// before it did not decide.
struct FirstScreenProbes final {
  // Opens the pending start link; whether it handled one.
  std::function<QCoro::Task<bool>()> checkStartDeepLink;
  // Restores an invitation account that waits; whether it did.
  std::function<QCoro::Task<bool>()> restorePendingInviteAccount;
  // Whether a start link waits (read before rule 5).
  std::function<bool()> hasPendingStartIntent;
  // Reopens the live match the user was conducting, unless `skip`; whether it did.
  std::function<QCoro::Task<bool>(bool skip)> tryResumeLiveMatch;
  // Refreshes the required start actions; how many there are.
  std::function<QCoro::Task<int>()> requiredStartActionCount;
};

enum class FirstScreenAction {
  openRoute,    // open `route` as the start route
  eulaFlow,     // push `route` of the agreement flow
  linkOpened,   // a start link opened its own screen
  liveMatch,    // the live match was reopened
  loginAction,  // the action left by a registration screen runs
};

struct FirstScreenDecision final {
  int rule = 0;
  FirstScreenAction action = FirstScreenAction::openRoute;
  // The route to open (empty when the screen is already open or the action opens it).
  QString route;
  bool dropMatchListReadAhead = false;
  bool checkForUpdates = false;
  // The organiser list is refreshed before it opens.
  bool refreshOrganisers = false;

  bool operator==(const FirstScreenDecision&) const = default;
};

// The first screen after a completed load: nine rules, the first that applies decides.
[[nodiscard]] QCoro::Task<FirstScreenDecision> decideFirstScreen(FirstScreenFacts facts,
                                                                 FirstScreenProbes probes);

// Whether a start route opens: always online; after an offline start only while the offline
// dashboard is still on screen, so that a user who moved on stays where he is.
[[nodiscard]] bool shouldOpenStartRoute(const QString& route, bool fromOffline,
                                        const QString& currentRoute);

// An id text holds an id: not empty and not the all-zero GUID.
[[nodiscard]] bool holdsId(const QString& id);

}  // namespace model
