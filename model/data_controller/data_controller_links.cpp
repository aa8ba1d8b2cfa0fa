#include "model/data_controller/data_controller_links.h"

#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/requests/zym_data_request.h"
#include "l10n/app_language.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/direct_link_reads.h"
#include "model/data_controller/sign_in_hooks.h"
#include "model/data_controller/small_services.h"
#include "model/data_controller/startup_hooks.h"
#include "model/id_text.h"
#include "model/user_item.h"
#include "platform/preferences/preference_store.h"
#include "platform/routing/dialog_service.h"
#include "platform/routing/navigator.h"
#include "platform/routing/overlay_host.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/server_hosts.h"

#include <stdexcept>

namespace model {
namespace {

// The outside platforms' authorisation screens come with their own feature; until then such a
// link falls back to a normal start (the start-link guard logs the reason).
class NotInThisVersion final : public std::runtime_error {
 public:
  explicit NotInThisVersion(const char* what) : std::runtime_error(what) {}
};

// The verification of a social sign-in link through the sign-in feature's hook; on success
// the sign-in is reported and the controller connects with the new session. A plain function
// with its arguments copied, so that nothing it uses after a wait belongs to a caller.
QCoro::Task<bool> completeSocialSignIn(DataController* controller, EDeepLinkMode mode,
                                       QMap<QString, QString> response) {
  const auto verify = SignInHooks::installed().verifySocialCallback;
  if (!verify) {
    runtime::debugPrint(
        QStringLiteral("[DataController.checkDeepLink] social sign-in is not installed; "
                       "normal start"));
    co_return false;
  }
  bool verified = false;
  try {
    auto check = verify(mode, std::move(response));
    verified = co_await std::move(check);
  } catch (const std::exception& e) {
    // The step has shown why; the caller opens the sign-in page.
    runtime::debugPrint(QStringLiteral("[DataController.checkDeepLink] social sign-in refused: ") +
                        QString::fromUtf8(e.what()));
    co_return false;
  }
  if (!verified) co_return false;
  AnalyticsSocialLogin::shared().trackSucceeded(
      mode == EDeepLinkMode::vkAuthUser ? QStringLiteral("vk") : QStringLiteral("google"));
  auto connect = controller->connectAgain();
  co_await std::move(connect);
  co_return true;
}

}  // namespace

DataControllerLinks::DataControllerLinks(DataController& controller) : controller_(controller) {
  PaymentReturnBridge::Hooks paymentHooks;
  paymentHooks.getPhonePeSdkPaymentStatus =
      [this](const QString& paymentDocId, const QString& orderId) -> QCoro::Task<QStringList> {
    auto call = controller_.getPhonePeSdkPaymentStatus(paymentDocId, orderId);
    co_return co_await std::move(call);
  };
  payments_ = std::make_unique<PaymentReturnBridge>(preferences::PreferenceStore::instance(),
                                                    pages_, std::move(paymentHooks));
  invites_ = std::make_unique<InviteAccountFlow>(inviteServices(), PendingStartLink::current());
  warmLinks_ = std::make_unique<WarmStartLinks>(PendingStartLink::current(), warmServices());
  notifications_ = std::make_unique<NotificationOpening>(pages_, loadLinkObject);
}

DataControllerLinks::~DataControllerLinks() = default;

void DataControllerLinks::installStartupHooks() {
  StartupHooks& hooks = StartupHooks::installed();
  hooks.hasPendingStartIntent = [this] {
    const PendingStartLink& link = PendingStartLink::current();
    if (link.pendingPlaybackRoute || link.deepLinkMode != EDeepLinkMode::none) return true;
    for (const QString* value :
         {&link.deepLinkDiplomaId, &link.deepLinkCompanyId, &link.deepLinkCompanyListId,
          &link.feedbackMatchId, &link.deepLinkMatchId, &link.deepLinkTournamentId,
          &link.deepLinkPlayerId, &link.deepLinkCoachId, &link.deepLinkRefereeId,
          &link.deepLinkTeamId, &link.deepLinkSocialPostId, &link.deepLinkNewsId, &link.pageRoute,
          &link.pageObjectId, &link.shortLinkName, &link.getAccessObjectId}) {
      if (!value->isEmpty()) return true;
    }
    return !payments_->pendingPhonePeDocId().isEmpty();
  };
  hooks.opensVideoStreaming = [] {
    return PendingStartLink::current().deepLinkMode == EDeepLinkMode::videoStreaming;
  };
  hooks.checkStartDeepLink = [this]() -> QCoro::Task<bool> {
    // The check keeps references to its arguments across its waits: they live in this frame.
    const ColdStartLinkServices services = coldServices();
    const std::function<void(std::exception_ptr)> ignoreReport = [](std::exception_ptr) {};
    auto check = checkStartDeepLink(PendingStartLink::current(), services, ignoreReport);
    co_return co_await std::move(check);
  };
  hooks.restorePendingInviteAccount = [this] { return invites_->restorePendingInviteAccount(); };
}

QCoro::Task<bool> DataControllerLinks::checkDeepLink() {
  const ColdStartLinkServices services = coldServices();
  auto check = model::checkDeepLink(PendingStartLink::current(), services);
  co_return co_await std::move(check);
}

QCoro::Task<> DataControllerLinks::handleWarmStartDeepLink(QUrl uri) {
  auto handle = warmLinks_->handleWarmStartDeepLink(std::move(uri));
  co_await std::move(handle);
}

// The access-link pages come with the invitation feature; its route opens them.
QCoro::Task<> DataControllerLinks::openAccessLink(QString linkId) {
  pages_.pushRoute(QStringLiteral("/get_access_confirmation"), linkId);
  co_return;
}

ColdStartLinkServices DataControllerLinks::coldServices() {
  ColdStartLinkServices services;
  services.pages = &pages_;
  services.payments = payments_.get();
  services.lookup = loadLinkObject;
  services.findDirectLinkByName = findDirectLinkByName;
  services.findLatestMainTournamentOfRegular = findLatestMainTournamentOfRegular;
  services.socialPostExists = [this](const QString& postId) -> QCoro::Task<bool> {
    zym::ZymDataRequestParams filter;
    auto call = controller_.getSocialPost(postId, filter);
    const auto post = co_await std::move(call);
    co_return post != nullptr;
  };
  services.restorePendingInviteAccount = [this] { return invites_->restorePendingInviteAccount(); };
  services.accessLinkInProgress = [this] { return warmLinks_->getAccessInProgress(); };
  services.openAccessLink = [this](const QString& linkId) { return openAccessLink(linkId); };
  services.confirmPlatformAuth = [](EDeepLinkMode, const QMap<QString, QString>&) -> QCoro::Task<> {
    throw NotInThisVersion("the video platforms' authorisation is not part of this version");
    co_return;
  };
  // --- social sign-in: the verification step the sign-in feature installs ---
  services.completeSocialSignIn = [this](EDeepLinkMode mode,
                                         const QMap<QString, QString>& response) {
    return completeSocialSignIn(&controller_, mode, response);
  };
  // --- end of social sign-in ---
  services.isPaymentDocPaid = isPaymentDocPaid;
  services.currentRoute = [] { return zym::ZymNavigator::instance().currentRoute(); };
  return services;
}

WarmStartLinkServices DataControllerLinks::warmServices() {
  WarmStartLinkServices services;
  services.pages = &pages_;
  services.payments = payments_.get();
  services.lookup = loadLinkObject;
  services.warmReady = [this] { return controller_.startupLoaded(); };
  services.restartFirstScreen = [this] { controller_.restartFirstScreen(); };
  services.openAccessLink = [this](const QString& linkId) { return openAccessLink(linkId); };
  services.checkDeepLink = [this]() -> QCoro::Task<> {
    auto check = checkDeepLink();
    co_await std::move(check);
  };
  services.breadcrumb = [](const QString& message, const QVariantMap&) {
    runtime::debugPrint(QStringLiteral("[registration] ") + message);
  };
  services.warning = [](const QString& message, const QVariantMap&) {
    runtime::debugPrint(QStringLiteral("[registration][warning] ") + message);
  };
  return services;
}

InviteAccountServices DataControllerLinks::inviteServices() {
  InviteAccountServices services;
  services.store = preferences::PreferenceStore::instance();
  services.scope = [this] {
    const auto& provider = controller_.bootProvider();
    const QString server = DataController::availableServers()->currentServer();
    return inviteApiScope(provider != nullptr, server, service::ServerHosts::isMainEntry(server));
  };
  services.authorizationToken = [this] {
    const auto& provider = controller_.bootProvider();
    return provider ? provider->token() : QString();
  };
  services.signedIn = [this] {
    const auto& provider = controller_.bootProvider();
    return provider && !provider->isAnonymous();
  };
  services.readSignedInUser = []() -> QCoro::Task<std::optional<InviteAccountUser>> {
    zym::ZymDataRequest users = zym::ZymDataRequest::of<UserItem>();
    zym::ZymDataRequestParams params(
        {.count = 1, .referenceList = QStringList{}, .readDetached = true});
    zym::ZymRequestItemsOptions options;
    options.autoRepeatCount = 0;
    auto request = users.requestItems(params, options);
    const zym::ZymRecordList read = co_await std::move(request);
    if (read.size() != 1) co_return std::nullopt;
    const auto user = std::dynamic_pointer_cast<UserItem>(read.front());
    if (!user || !holdsId(user->id())) co_return std::nullopt;
    co_return InviteAccountUser{user->id(), user->fullName(), user->phone()};
  };
  services.currentUserId = [this] { return controller_.currentUser()->id(); };
  services.selectCurrentUser = [this](const InviteAccountUser& user) {
    controller_.selectCurrentUserId(user.id);
  };
  // The invitation's own confirmation view comes with the shared page elements; until then
  // the same three choices in a message dialog.
  services.showConfirmation =
      [](const InviteAccountIdentity& identity) -> std::optional<QCoro::Task<InviteAccountChoice>> {
    if (!routing::activeNavigatorHost()()) return std::nullopt;
    return [](InviteAccountIdentity who) -> QCoro::Task<InviteAccountChoice> {
      const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
      QStringList buttons;
      buttons << texts.invitation_accept() << texts.invitation_change_account() << texts.cancel();
      const QString text = texts.invitation_accept_as(who.name, who.maskedPhone);
      auto ask = routing::DialogService().ask(texts.invitation_title(), text, buttons);
      const std::optional<int> pressed = co_await std::move(ask);
      if (pressed == 0) co_return InviteAccountChoice::accept;
      if (pressed == 1) co_return InviteAccountChoice::changeAccount;
      co_return InviteAccountChoice::cancel;
    }(identity);
  };
  // No undelivered outbox exists in this version, so there is nothing to set aside; the
  // previous user's records stay in the local store (never cleared unseen).
  services.outbox = nullptr;
  services.clearPreviousUserData = [this]() -> QCoro::Task<> {
    controller_.selectCurrentUserId(QString());
    co_return;
  };
  services.signOutAndConnect = [this]() -> QCoro::Task<> {
    auto signOut = controller_.signOutAndConnect();
    co_await std::move(signOut);
  };
  services.goToLogin = [] {
    runtime::fireAndForget([]() -> QCoro::Task<> {
      auto push = zym::ZymNavigator::push(QStringLiteral("/login"));
      co_await std::move(push);
    }());
  };
  services.loadProviderData = [this] { runtime::fireAndForget(controller_.loadProviderData()); };
  services.accessLinkHandler = [] { return std::optional<AccessLinkHandlerState>(); };
  services.activateAccessLinkCall = [this](const QString& linkId) -> QCoro::Task<QStringList> {
    zym::ZymDataRequestParams filter;
    auto call = controller_.activateAccessLink(linkId, filter);
    co_return co_await std::move(call);
  };
  services.activateReusableAccessLinkCall =
      [this](const QString& linkId, const QString& derivedObjectId) -> QCoro::Task<QStringList> {
    zym::ZymDataRequestParams filter;
    auto call = controller_.activateReusableAccessLink(linkId, derivedObjectId, filter);
    co_return co_await std::move(call);
  };
  return services;
}

}  // namespace model
