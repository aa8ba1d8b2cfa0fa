// Invitation links: the account guard and its generations, switching account with the
// invitation and the outbox kept, and the check right before activation.
#include "model/data_controller/invite_account_flow.h"
#include "model/data_controller/invite_account_guard.h"
#include "model/data_controller/pending_start_link.h"
#include "platform/preferences/preference_store.h"
#include "sync/outbox/account_outbox.h"
#include "tests/support/event_loop.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace linkstest {
namespace {

const QString kLink = QStringLiteral("B1000000-0000-4000-8000-000000000001");
const QString kUserA = QStringLiteral("a1000000-0000-4000-8000-00000000000a");
const QString kUserB = QStringLiteral("b1000000-0000-4000-8000-00000000000b");

TEST(InviteAccountIdentity, PhoneMasking) {
  const struct {
    const char* phone;
    const char* masked;
  } cases[] = {{"+7 (900) 123-45-67", "***-**-67"},
               {"5", "***-**-**"},
               {"", "***-**-**"},
               {"12", "***-**-12"}};
  for (const auto& c : cases) {
    EXPECT_EQ(model::maskInvitePhone(QString::fromUtf8(c.phone)), QString::fromLatin1(c.masked));
  }
  const auto identity = model::InviteAccountIdentity::make(
      QStringLiteral(" ABC "), QStringLiteral("Ann"), QStringLiteral("+1 23"));
  EXPECT_EQ(identity.id, QStringLiteral("abc"));
  EXPECT_EQ(identity.maskedPhone, QStringLiteral("***-**-23"));
}

TEST(InviteAccountScope, TheMainServerKeepsOneScopeWhateverItsAddress) {
  EXPECT_EQ(model::inviteApiScope(true, QStringLiteral("https://a.zelvaro.app"), true),
            QStringLiteral("marnetto|zelvaro-main"));
  EXPECT_EQ(model::inviteApiScope(true, QStringLiteral("https://b.zelvaro.net"), true),
            QStringLiteral("marnetto|zelvaro-main"));
  EXPECT_EQ(model::inviteApiScope(true, QStringLiteral("https://test.local"), false),
            QStringLiteral("marnetto|https://test.local"));
  EXPECT_TRUE(
      model::inviteApiScope(false, QStringLiteral("https://a.zelvaro.app"), true).isEmpty());
  EXPECT_TRUE(model::inviteApiScope(true, QString(), false).isEmpty());
  EXPECT_EQ(model::PendingInviteAccount::key(QStringLiteral("marnetto|https://t")),
            QStringLiteral("invite.account.pending.marnetto%7Chttps%3A%2F%2Ft"));
}

// The signed-in account of the device, as the guard reads it.
struct Session {
  QString token = QStringLiteral("t1");
  QString account = kUserA;
  bool failReads = false;
};

struct GuardCase {
  const char* name;
  QString linkId;
  model::InviteAccountChoice choice;
  // Runs while the dialog is open.
  std::function<void(Session&, model::InviteAccountGuard&)> duringDialog;
  model::InviteAccountResult result;
  bool remembered;
};

TEST(InviteAccountGuard, ChecksAndGenerations) {
  using C = model::InviteAccountChoice;
  using R = model::InviteAccountResult;
  const auto nothing = [](Session&, model::InviteAccountGuard&) {};
  const std::vector<GuardCase> cases = {
      {"accepted", kLink, C::accept, nothing, R::accepted, true},
      {"cancelled", kLink, C::cancel, nothing, R::cancelled, false},
      {"another account chosen", kLink, C::changeAccount, nothing, R::changeAccount, false},
      {"token changed while the dialog is open", kLink, C::accept,
       [](Session& s, model::InviteAccountGuard&) { s.token = QStringLiteral("t2"); }, R::changed,
       false},
      {"cleared while the dialog is open", kLink, C::accept,
       [](Session&, model::InviteAccountGuard& g) { g.clear(); }, R::changed, false},
      {"account switched while the dialog is open", kLink, C::accept,
       [](Session& s, model::InviteAccountGuard&) { s.account = kUserB; }, R::changed, false},
      {"signed out while the dialog is open", kLink, C::accept,
       [](Session& s, model::InviteAccountGuard&) { s.token.clear(); }, R::changed, false},
      {"no link", QString(), C::accept, nothing, R::unavailable, false},
      {"reads fail", kLink, C::accept,
       [](Session& s, model::InviteAccountGuard&) { s.failReads = true; }, R::unavailable, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    std::unique_ptr<model::InviteAccountGuard> guard;
    guard = std::make_unique<model::InviteAccountGuard>(
        [&] {
          return session.token.isEmpty() ? QString() : QStringLiteral("scope|") + session.token;
        },
        [&]() -> QCoro::Task<std::optional<model::InviteAccountIdentity>> {
          if (session.failReads) throw std::runtime_error("offline");
          co_return model::InviteAccountIdentity::make(session.account, QStringLiteral("Ann"),
                                                       QStringLiteral("+79001234567"));
        },
        [&](const model::InviteAccountIdentity&) -> QCoro::Task<model::InviteAccountChoice> {
          c.duringDialog(session, *guard);
          co_return c.choice;
        });
    EXPECT_EQ(testsupport::runTask(guard->confirm(c.linkId)), c.result);
    EXPECT_EQ(guard->acceptedAccountId().has_value(), c.remembered);
    EXPECT_EQ(testsupport::runTask(guard->permits(kLink)), c.remembered);
  }
}

TEST(InviteAccountGuard, PermitsOnlyTheRememberedLinkAccountAndSignIn) {
  Session session;
  model::InviteAccountGuard guard(
      [&] { return QStringLiteral("scope|") + session.token; },
      [&]() -> QCoro::Task<std::optional<model::InviteAccountIdentity>> {
        co_return model::InviteAccountIdentity::make(session.account, {}, {});
      },
      [](const model::InviteAccountIdentity&) -> QCoro::Task<model::InviteAccountChoice> {
        co_return model::InviteAccountChoice::accept;
      });
  ASSERT_EQ(testsupport::runTask(guard.confirm(kLink)), model::InviteAccountResult::accepted);
  EXPECT_TRUE(testsupport::runTask(guard.permits(kLink.toLower())));
  EXPECT_FALSE(testsupport::runTask(guard.permits(QStringLiteral("other"))));
  // A failed check forgets: the right link is refused afterwards too.
  EXPECT_FALSE(testsupport::runTask(guard.permits(kLink)));

  ASSERT_EQ(testsupport::runTask(guard.confirm(kLink)), model::InviteAccountResult::accepted);
  session.account = kUserB;
  EXPECT_FALSE(testsupport::runTask(guard.permits(kLink)));
  session.account = kUserA;
  EXPECT_FALSE(testsupport::runTask(guard.permits(kLink)));
}

class RecordingOutbox final : public offline_sync::AccountOutbox {
 public:
  QCoro::Task<> keepForNextSignIn(const QString& userId) override {
    if (fail) throw std::runtime_error("outbox locked");
    kept << userId;
    co_return;
  }
  QStringList kept;
  bool fail = false;
};

class InviteAccountFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = preferences::PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.sqlite")));
    model::InviteAccountServices s;
    s.store = store_;
    s.scope = [] { return QStringLiteral("marnetto|zelvaro-main"); };
    s.authorizationToken = [this] { return token_; };
    s.signedIn = [this] { return !token_.isEmpty() && !signedInAccount_.isEmpty(); };
    s.readSignedInUser = [this]() -> QCoro::Task<std::optional<model::InviteAccountUser>> {
      co_return model::InviteAccountUser{signedInAccount_, QStringLiteral("Ann Lee"),
                                         QStringLiteral("+79001234567")};
    };
    s.currentUserId = [this] { return currentUser_; };
    s.selectCurrentUser = [this](const model::InviteAccountUser& user) { currentUser_ = user.id; };
    s.showConfirmation = [this](const model::InviteAccountIdentity& identity)
        -> std::optional<QCoro::Task<model::InviteAccountChoice>> {
      shown_ << identity.maskedPhone;
      return [](model::InviteAccountChoice choice) -> QCoro::Task<model::InviteAccountChoice> {
        co_return choice;
      }(choice_);
    };
    s.outbox = &outbox_;
    s.clearPreviousUserData = [this]() -> QCoro::Task<> {
      events_ << QStringLiteral("clear");
      co_return;
    };
    s.signOutAndConnect = [this]() -> QCoro::Task<> {
      events_ << QStringLiteral("signOut");
      signedInAccount_.clear();
      token_ = QStringLiteral("anonymous");
      co_return;
    };
    s.goToLogin = [this] { events_ << QStringLiteral("/login"); };
    s.loadProviderData = [this] { events_ << QStringLiteral("loadProviderData"); };
    s.accessLinkHandler = [this] { return handler_; };
    s.activateAccessLinkCall = [this](const QString& id) -> QCoro::Task<QStringList> {
      activated_ << id;
      co_return QStringList{QStringLiteral("Welcome to the team")};
    };
    s.activateReusableAccessLinkCall = [this](const QString& id,
                                              const QString& derived) -> QCoro::Task<QStringList> {
      activated_ << id + QLatin1Char('/') + derived;
      co_return QStringList{};
    };
    flow_ = std::make_unique<model::InviteAccountFlow>(std::move(s), link_);
  }

  void signIn(const QString& account, const QString& token) {
    signedInAccount_ = account;
    currentUser_ = account;
    token_ = token;
  }

  QTemporaryDir dir_;
  std::shared_ptr<preferences::PreferenceStore> store_;
  model::PendingStartLink link_;
  RecordingOutbox outbox_;
  std::unique_ptr<model::InviteAccountFlow> flow_;
  QString token_ = QStringLiteral("t1");
  QString signedInAccount_ = kUserA;
  QString currentUser_ = kUserA;
  model::InviteAccountChoice choice_ = model::InviteAccountChoice::accept;
  std::optional<model::AccessLinkHandlerState> handler_ =
      model::AccessLinkHandlerState{kLink, true, false};
  QStringList shown_;
  QStringList events_;
  QStringList activated_;
};

TEST_F(InviteAccountFlowTest, ConfirmedThenAnotherUserSignsIn) {
  EXPECT_EQ(testsupport::runTask(flow_->confirmInviteAccount(kLink)),
            model::InviteAccountResult::accepted);
  EXPECT_EQ(shown_, QStringList{QStringLiteral("***-**-67")});
  EXPECT_EQ(testsupport::runTask(flow_->activateAccessLink(kLink)),
            QStringList{QStringLiteral("Welcome to the team")});

  signIn(kUserB, QStringLiteral("t2"));
  EXPECT_EQ(testsupport::runTask(flow_->activateAccessLink(kLink)),
            QStringList{model::InviteAccountFlow::activationRefusedMessage()});
  EXPECT_EQ(testsupport::runTask(flow_->activateReusableAccessLink(kLink, QStringLiteral("d"))),
            QStringList{model::InviteAccountFlow::activationRefusedMessage()});
  EXPECT_EQ(activated_, QStringList{kLink});
}

TEST_F(InviteAccountFlowTest, ALinkOpenedAnonymouslyActivatesWithoutTheDialog) {
  handler_ = model::AccessLinkHandlerState{kLink, false, true};
  EXPECT_EQ(testsupport::runTask(flow_->activateReusableAccessLink(kLink, QStringLiteral("d1"))),
            QStringList{});
  EXPECT_EQ(activated_, QStringList{kLink + QStringLiteral("/d1")});
  EXPECT_TRUE(shown_.isEmpty());

  handler_ = model::AccessLinkHandlerState{QStringLiteral("other"), false, true};
  EXPECT_EQ(testsupport::runTask(flow_->activateAccessLink(kLink)),
            QStringList{model::InviteAccountFlow::activationRefusedMessage()});
}

TEST_F(InviteAccountFlowTest, SwitchingAccountKeepsTheInvitationAndTheOutbox) {
  link_.deepLinkMode = model::EDeepLinkMode::getAccess;
  link_.getAccessObjectId = kLink;
  testsupport::runTask(flow_->changeInviteAccount(kLink));

  EXPECT_EQ(outbox_.kept, QStringList{kUserA});
  EXPECT_EQ(events_, (QStringList{QStringLiteral("clear"), QStringLiteral("signOut"),
                                  QStringLiteral("/login")}));
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::none);
  EXPECT_TRUE(link_.getAccessObjectId.isEmpty());
  EXPECT_EQ(model::PendingInviteAccount::read(*store_, QStringLiteral("marnetto|zelvaro-main")),
            kLink.toLower());

  // Not signed in yet: nothing to restore.
  EXPECT_FALSE(testsupport::runTask(flow_->restorePendingInviteAccount()));

  signIn(kUserB, QStringLiteral("t2"));
  ASSERT_TRUE(flow_->afterLoginAction);
  flow_->afterLoginAction();
  EXPECT_EQ(events_.last(), QStringLiteral("loadProviderData"));
  EXPECT_FALSE(flow_->afterLoginAction);
  EXPECT_FALSE(flow_->loginCancelAction);

  EXPECT_TRUE(testsupport::runTask(flow_->restorePendingInviteAccount()));
  EXPECT_EQ(link_.deepLinkMode, model::EDeepLinkMode::getAccess);
  EXPECT_EQ(link_.getAccessObjectId, kLink.toLower());

  // The new account is asked; its answer removes the remembered invitation.
  EXPECT_EQ(testsupport::runTask(flow_->confirmInviteAccount(kLink)),
            model::InviteAccountResult::accepted);
  EXPECT_EQ(model::PendingInviteAccount::read(*store_, QStringLiteral("marnetto|zelvaro-main")),
            std::nullopt);
  EXPECT_EQ(testsupport::runTask(flow_->activateAccessLink(kLink)),
            QStringList{QStringLiteral("Welcome to the team")});
}

TEST_F(InviteAccountFlowTest, OnlyTheLatestSwitchResumes) {
  testsupport::runTask(flow_->changeInviteAccount(kLink));
  const auto firstResume = flow_->afterLoginAction;
  signIn(kUserA, QStringLiteral("t3"));
  testsupport::runTask(flow_->changeInviteAccount(kLink));
  events_.clear();
  firstResume();
  EXPECT_TRUE(events_.isEmpty());
  flow_->loginCancelAction();
  EXPECT_FALSE(flow_->afterLoginAction);
  EXPECT_TRUE(events_.isEmpty());
}

TEST_F(InviteAccountFlowTest, ASwitchThatCannotKeepItsDataDoesNotSignOut) {
  EXPECT_THROW(testsupport::runTask(flow_->changeInviteAccount(QStringLiteral("not-a-guid"))),
               model::InvalidInvitation);
  outbox_.fail = true;
  EXPECT_THROW(testsupport::runTask(flow_->changeInviteAccount(kLink)), std::runtime_error);
  EXPECT_TRUE(events_.isEmpty());
  EXPECT_EQ(token_, QStringLiteral("t1"));
}

}  // namespace
}  // namespace linkstest
