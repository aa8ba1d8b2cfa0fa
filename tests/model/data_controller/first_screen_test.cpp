#include "model/data_controller/first_screen.h"
#include "tests/support/event_loop.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using model::FirstScreenAction;
using model::FirstScreenDecision;
using model::FirstScreenFacts;

constexpr int kPlayer = 1;
constexpr int kCoach = 2;
constexpr int kParent = 3;
constexpr int kOrganizer = 4;
constexpr int kFan = 5;

// A signed-in user whose profile is complete.
FirstScreenFacts signedIn(int userType) {
  FirstScreenFacts facts;
  facts.userEmpty = false;
  facts.anonymous = false;
  facts.languageIdEmpty = false;
  facts.userType = userType;
  facts.emailEmpty = false;
  facts.hasCurrentTeam = true;
  facts.roleStartRoute = QStringLiteral("/match_list");
  return facts;
}

struct Outcomes {
  bool linkHandled = false;
  bool inviteRestored = false;
  bool intentPending = false;
  bool liveMatchResumed = false;
  int startActions = 0;
};

struct Case {
  const char* name;
  FirstScreenFacts facts;
  Outcomes outcomes;
  int rule;
  FirstScreenAction action;
  QString route;
  // The steps asked, in order.
  QStringList asked;
};

struct Decided {
  FirstScreenDecision decision;
  QStringList asked;
};

Decided decide(const FirstScreenFacts& facts, const Outcomes& outcomes) {
  auto asked = std::make_shared<QStringList>();
  model::FirstScreenProbes probes;
  probes.checkStartDeepLink = [asked, outcomes]() -> QCoro::Task<bool> {
    *asked << QStringLiteral("link");
    co_return outcomes.linkHandled;
  };
  probes.restorePendingInviteAccount = [asked, outcomes]() -> QCoro::Task<bool> {
    *asked << QStringLiteral("invite");
    co_return outcomes.inviteRestored;
  };
  probes.hasPendingStartIntent = [asked, outcomes] {
    *asked << QStringLiteral("intent");
    return outcomes.intentPending;
  };
  probes.tryResumeLiveMatch = [asked, outcomes](bool skip) -> QCoro::Task<bool> {
    *asked << (skip ? QStringLiteral("live(skip)") : QStringLiteral("live"));
    co_return !skip && outcomes.liveMatchResumed;
  };
  probes.requiredStartActionCount = [asked, outcomes]() -> QCoro::Task<int> {
    *asked << QStringLiteral("actions");
    co_return outcomes.startActions;
  };
  Decided run;
  run.decision = testsupport::runTask(model::decideFirstScreen(facts, probes));
  run.asked = *asked;
  return run;
}

TEST(FirstScreenTest, RulesInOrder) {
  FirstScreenFacts anonymous;
  anonymous.roleStartRoute = QStringLiteral("/match_list");
  FirstScreenFacts noUser = signedIn(kCoach);
  noUser.userEmpty = true;
  FirstScreenFacts unsigned_ = signedIn(kOrganizer);
  unsigned_.eulaSignatures = {false};
  FirstScreenFacts unsignedNoLanguage = unsigned_;
  unsignedNoLanguage.languageIdEmpty = true;
  FirstScreenFacts signedEula = signedIn(kOrganizer);
  signedEula.eulaSignatures = {true};
  FirstScreenFacts noType = signedIn(0);
  FirstScreenFacts noEmail = signedIn(kOrganizer);
  noEmail.emailEmpty = true;
  FirstScreenFacts fanWithoutTeam = signedIn(kFan);
  fanWithoutTeam.hasCurrentTeam = false;
  FirstScreenFacts fanSkippedWelcome = fanWithoutTeam;
  fanSkippedWelcome.skipWelcome = true;
  FirstScreenFacts organiserWithoutTeam = signedIn(kOrganizer);
  organiserWithoutTeam.hasCurrentTeam = false;
  FirstScreenFacts loginAction = signedIn(kCoach);
  loginAction.pendingLoginAction = true;
  FirstScreenFacts organiserDashboard = signedIn(kOrganizer);
  organiserDashboard.roleStartRoute = QStringLiteral("/dashboard");

  const QString list = QStringLiteral("/match_list");
  const Case cases[] = {
      {"anonymous: organiser list",
       anonymous,
       {},
       1,
       FirstScreenAction::openRoute,
       QStringLiteral("/companys-list"),
       {"link"}},
      {"no user record: organiser list",
       noUser,
       {},
       1,
       FirstScreenAction::openRoute,
       QStringLiteral("/companys-list"),
       {"link"}},
      {"anonymous with a start link",
       anonymous,
       {.linkHandled = true},
       1,
       FirstScreenAction::linkOpened,
       QString(),
       {"link"}},
      {"agreement not signed",
       unsigned_,
       {},
       2,
       FirstScreenAction::eulaFlow,
       QStringLiteral("/eula"),
       {}},
      {"agreement not signed, no language",
       unsignedNoLanguage,
       {},
       2,
       FirstScreenAction::eulaFlow,
       QStringLiteral("/first_start_hello_page"),
       {}},
      {"invitation restored and its link opened",
       signedIn(kCoach),
       {.linkHandled = true, .inviteRestored = true},
       3,
       FirstScreenAction::linkOpened,
       QString(),
       {"invite", "link"}},
      {"no user type",
       noType,
       {},
       4,
       FirstScreenAction::openRoute,
       QStringLiteral("/user_options_edit"),
       {"invite"}},
      {"no e-mail",
       noEmail,
       {},
       4,
       FirstScreenAction::openRoute,
       QStringLiteral("/user_options_edit"),
       {"invite"}},
      {"fan without a team",
       fanWithoutTeam,
       {},
       4,
       FirstScreenAction::openRoute,
       QStringLiteral("/user_options_edit"),
       {"invite"}},
      {"invitation restored, no link: profile rule",
       noType,
       {.inviteRestored = true},
       4,
       FirstScreenAction::openRoute,
       QStringLiteral("/user_options_edit"),
       {"invite", "link"}},
      {"fan who skipped the welcome",
       fanSkippedWelcome,
       {},
       9,
       FirstScreenAction::openRoute,
       list,
       {
           "invite",
           "intent",
           "link",
           "live",
       }},
      {"organiser without a team needs none",
       organiserWithoutTeam,
       {},
       9,
       FirstScreenAction::openRoute,
       list,
       {"invite", "intent", "link", "live"}},
      {"start link",
       signedIn(kCoach),
       {.linkHandled = true},
       5,
       FirstScreenAction::linkOpened,
       QString(),
       {"invite", "intent", "link"}},
      {"live match resumed",
       signedIn(kCoach),
       {.liveMatchResumed = true},
       6,
       FirstScreenAction::liveMatch,
       QString(),
       {"invite", "intent", "link", "live"}},
      {"a pending link skips the live match",
       signedIn(kCoach),
       {.intentPending = true, .liveMatchResumed = true},
       9,
       FirstScreenAction::openRoute,
       list,
       {"invite", "intent", "link", "live(skip)"}},
      {"registration action",
       loginAction,
       {},
       7,
       FirstScreenAction::loginAction,
       QString(),
       {"invite", "intent", "link", "live"}},
      {"player with a start action",
       signedIn(kPlayer),
       {.startActions = 1},
       8,
       FirstScreenAction::openRoute,
       QStringLiteral("/main"),
       {"invite", "intent", "link", "live", "actions"}},
      {"parent without start actions",
       signedIn(kParent),
       {},
       8,
       FirstScreenAction::openRoute,
       list,
       {"invite", "intent", "link", "live", "actions"}},
      {"organiser with dashboards",
       organiserDashboard,
       {},
       9,
       FirstScreenAction::openRoute,
       QStringLiteral("/dashboard"),
       {"invite", "intent", "link", "live"}},
      {"signed agreement goes on",
       signedEula,
       {},
       9,
       FirstScreenAction::openRoute,
       list,
       {"invite", "intent", "link", "live"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decided run = decide(c.facts, c.outcomes);
    EXPECT_EQ(run.decision.rule, c.rule);
    EXPECT_EQ(run.decision.action, c.action);
    EXPECT_EQ(run.decision.route, c.route);
    EXPECT_EQ(run.asked, c.asked) << run.asked.join(',').toStdString();
  }
}

TEST(FirstScreenTest, UpdateChecksAndOrganiserRefresh) {
  FirstScreenFacts anonymous;
  const Decided organisers = decide(anonymous, {});
  EXPECT_TRUE(organisers.decision.refreshOrganisers);
  EXPECT_TRUE(organisers.decision.checkForUpdates);
  // A link or a resumed live match opens its own screen: no update check then.
  EXPECT_FALSE(decide(signedIn(kCoach), {.linkHandled = true}).decision.checkForUpdates);
  EXPECT_FALSE(decide(signedIn(kCoach), {.liveMatchResumed = true}).decision.checkForUpdates);
  EXPECT_TRUE(decide(signedIn(kPlayer), {}).decision.checkForUpdates);
}

TEST(FirstScreenTest, MissingStepsGiveTheNeutralAnswer) {
  const FirstScreenDecision decision =
      testsupport::runTask(model::decideFirstScreen(signedIn(kPlayer), {}));
  EXPECT_EQ(decision.rule, 8);
  EXPECT_EQ(decision.route, QStringLiteral("/match_list"));
}

TEST(FirstScreenTest, StartRouteAfterAnOfflineStart) {
  struct RouteCase {
    const char* route;
    bool fromOffline;
    const char* current;
    bool opens;
  };
  const RouteCase cases[] = {
      {"/match_list", false, "/settings", true},
      {"/match_list", true, "/dashboard", true},
      {"/match_list", true, "/settings", false},
      {"/dashboard", true, "/dashboard", false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " from " + c.current);
    EXPECT_EQ(model::shouldOpenStartRoute(QString::fromLatin1(c.route), c.fromOffline,
                                          QString::fromLatin1(c.current)),
              c.opens);
  }
}

TEST(FirstScreenTest, HoldsId) {
  EXPECT_FALSE(model::holdsId(QString()));
  EXPECT_FALSE(model::holdsId(QStringLiteral("00000000-0000-0000-0000-000000000000")));
  EXPECT_TRUE(model::holdsId(QStringLiteral("6f1c0c39-1111-4f00-9a00-000000000001")));
}

}  // namespace
