#include "model/data_controller/cold_start_links.h"

#include "model/data_controller/link_pages.h"
#include "model/data_controller/link_texts.h"
#include "model/data_controller/payment_return_bridge.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <exception>

namespace model {

namespace {

const QString kDiplomaType = QStringLiteral("DiplomaItem");

LinkPageOpen pageOf(const QString& route, const QString& typeName, const QString& id) {
  LinkPageOpen open;
  open.route = route;
  open.typeName = typeName;
  open.id = id;
  return open;
}

// The pending object fields in their order of priority.
QString PendingStartLink::*const kPendingObjectFields[] = {
    &PendingStartLink::deepLinkDiplomaId,    &PendingStartLink::deepLinkCompanyId,
    &PendingStartLink::feedbackMatchId,      &PendingStartLink::deepLinkMatchId,
    &PendingStartLink::deepLinkTournamentId, &PendingStartLink::deepLinkPlayerId,
    &PendingStartLink::deepLinkCoachId,      &PendingStartLink::deepLinkRefereeId,
    &PendingStartLink::deepLinkTeamId,       &PendingStartLink::deepLinkSocialPostId};

// Pending objects that open the same way: checked on the server, opened over the match list.
struct ObjectRow {
  QString PendingStartLink::*field;
  const char* typeName;
  const char* route;
};
const ObjectRow kObjectRows[] = {
    {&PendingStartLink::deepLinkPlayerId, "PlayerItem", "/player_profile"},
    {&PendingStartLink::deepLinkCoachId, "CoachItem", "/coach"},
    {&PendingStartLink::deepLinkRefereeId, "RefereeItem", "/referee"},
    {&PendingStartLink::deepLinkTeamId, "TeamItem", "/team"},
};

// The object is gone or never was: its field is cleared and the dialog shown.
bool unavailable(QString& field, LinkPages& pages) {
  field.clear();
  pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
  return false;
}

// Step 10: a direct link turns into the pending field of its object. False when the link
// cannot be followed (the dialog is shown).
QCoro::Task<bool> resolveShortLink(PendingStartLink& link, const ColdStartLinkServices& services) {
  const QString name = link.shortLinkName;
  link.deepLinkMode = EDeepLinkMode::none;
  link.shortLinkName.clear();
  LinkPages& pages = *services.pages;
  try {
    if (!link_texts::isDirectLinkName(name)) {
      pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
      co_return false;
    }
    const auto linkObjectId = co_await services.findDirectLinkByName(name);
    const QString ref = linkObjectId.value_or(QString());
    const qsizetype point = ref.indexOf(QLatin1Char('.'));
    const QString id = point < 0 ? ref : ref.left(point);
    const QString typeName = point < 0 ? QString() : ref.mid(point + 1);
    if (!linkObjectId || !link_texts::isObjectGuid(id)) {
      pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
      co_return false;
    }
    if (typeName == QStringLiteral("CompanyItem")) {
      link.deepLinkCompanyId = id;
      link.deepLinkCompanyListId = id;
      link.openEventsTabOnce = true;
    } else if (typeName == QStringLiteral("ClubItem")) {
      link.pageRoute = QStringLiteral("/club");
      link.pageObjectId = id;
      link.openEventsTabOnce = true;
    } else if (typeName == QStringLiteral("Tournament")) {
      link.deepLinkTournamentId = id;
    } else if (typeName == QStringLiteral("RegularTournament")) {
      const auto mainId = co_await services.findLatestMainTournamentOfRegular(id);
      if (!mainId || !link_texts::isObjectGuid(*mainId)) {
        pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
        co_return false;
      }
      link.deepLinkTournamentId = *mainId;
      link.deepLinkMode = EDeepLinkMode::mainTournament;
    } else {
      pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
      co_return false;
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Short link resolution error: ") +
                        runtime::exceptionMessage(std::current_exception()));
    pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
    co_return false;
  }
  co_return true;
}

// Step 11: the first non-empty pending object field decides. None when no field is set.
QCoro::Task<std::optional<bool>> openPendingObject(PendingStartLink& link,
                                                   const ColdStartLinkServices& services) {
  LinkPages& pages = *services.pages;
  const auto& lookup = services.lookup;
  const QStringList noReferences;

  // Ids come from outside: the deciding field must hold a GUID before anything is read.
  for (QString PendingStartLink::*field : kPendingObjectFields) {
    QString& id = link.*field;
    if (id.isEmpty()) {
      continue;
    }
    if (!link_texts::isObjectGuid(id)) {
      id.clear();
      pages.showDialog(LinkDialog::invalidLink, LinkDialogTiming::nextFrameDelayed);
      co_return false;
    }
    break;
  }

  if (!link.deepLinkDiplomaId.isEmpty()) {
    const auto diploma = co_await lookup(kDiplomaType, link.deepLinkDiplomaId, diplomaReferences());
    if (!diploma.found() || diploma.deleted()) {
      co_return unavailable(link.deepLinkDiplomaId, pages);
    }
    pages.openPlayerProfileAndDiplomaPage(link.deepLinkDiplomaId);
    co_return true;
  }
  if (!link.deepLinkCompanyId.isEmpty()) {
    const auto company =
        co_await lookup(QStringLiteral("CompanyItem"), link.deepLinkCompanyId, noReferences);
    if (!company.found() || company.deleted()) {
      co_return unavailable(link.deepLinkCompanyId, pages);
    }
    pages.showMatchListBase();
    auto open =
        pageOf(QStringLiteral("/company"), QStringLiteral("CompanyItem"), link.deepLinkCompanyId);
    open.hideBackButton = true;
    pages.openItemPage(open);
    co_return true;
  }
  if (!link.feedbackMatchId.isEmpty()) {
    const QString matchId = link.feedbackMatchId;
    link.feedbackMatchId.clear();
    const auto match = co_await lookup(QStringLiteral("MatchItem"), matchId, noReferences);
    if (!match.found() || match.deleted()) {
      pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
      co_return false;
    }
    pages.openFeedbackForMatch(matchId);
    co_return true;
  }
  if (!link.deepLinkMatchId.isEmpty()) {
    // A match that cannot be read now (a transport error) still opens: its page reads it.
    bool gone = false;
    try {
      const auto match =
          co_await lookup(QStringLiteral("MatchItem"), link.deepLinkMatchId, noReferences);
      gone = !match.found() || match.deleted();
    } catch (...) {
      runtime::debugPrint(QStringLiteral("[DataController.checkDeepLink] матч ") +
                          link.deepLinkMatchId +
                          QStringLiteral(" не прочитан, открываем страницу без проверки: ") +
                          runtime::exceptionMessage(std::current_exception()));
    }
    if (gone) {
      link.deepLinkWorkspaceMatchId.clear();
      link.deepLinkSettingsMatchId.clear();
      co_return unavailable(link.deepLinkMatchId, pages);
    }
    pages.showMatchListBase();
    pages.openItemPage(
        pageOf(QStringLiteral("/match"), QStringLiteral("MatchItem"), link.deepLinkMatchId));
    co_return true;
  }
  if (!link.deepLinkTournamentId.isEmpty()) {
    const auto tournament =
        co_await lookup(QStringLiteral("Tournament"), link.deepLinkTournamentId, noReferences);
    if (!tournament.found() || tournament.deleted()) {
      co_return unavailable(link.deepLinkTournamentId, pages);
    }
    pages.showMatchListBase();
    const bool main = link.deepLinkMode == EDeepLinkMode::mainTournament;
    auto open = pageOf(main ? QStringLiteral("/main-tournament") : QStringLiteral("/tournament"),
                       QStringLiteral("Tournament"), link.deepLinkTournamentId);
    open.makeCurrent = main;
    pages.openItemPage(open);
    co_return true;
  }
  for (const ObjectRow& row : kObjectRows) {
    QString& id = link.*row.field;
    if (id.isEmpty()) {
      continue;
    }
    const QString typeName = QString::fromLatin1(row.typeName);
    const auto object = co_await lookup(typeName, id, noReferences);
    if (!object.found() || object.deleted()) {
      co_return unavailable(id, pages);
    }
    pages.showMatchListBase();
    pages.openItemPage(pageOf(QString::fromLatin1(row.route), typeName, id));
    co_return true;
  }
  if (!link.deepLinkSocialPostId.isEmpty()) {
    const QString postId = link.deepLinkSocialPostId;
    link.deepLinkSocialPostId.clear();
    if (link.deepLinkMode == EDeepLinkMode::socialPost) {
      link.deepLinkMode = EDeepLinkMode::none;
    }
    try {
      if (link_texts::isObjectGuid(postId) && co_await services.socialPostExists(postId)) {
        pages.replaceRoute(QStringLiteral("/social_feed"));
        pages.pushRoute(QStringLiteral("/social_post"), postId);
        co_return true;
      }
    } catch (...) {
      runtime::debugPrint(QStringLiteral("Social post deeplink resolution error: ") +
                          runtime::exceptionMessage(std::current_exception()));
    }
    pages.showDialog(LinkDialog::unavailableObject, LinkDialogTiming::nextFrameDelayed);
    co_return false;
  }
  co_return std::nullopt;
}

// Step 13: a generic page route; none when it falls through.
std::optional<bool> openPendingPage(PendingStartLink& link, LinkPages& pages) {
  const QString route = link.pageRoute;
  const bool objectPage = route == QStringLiteral("/tourney_preview_participant") ||
                          route == QStringLiteral("/stadium") || route == QStringLiteral("/club");
  const QString id = link.pageObjectId.trimmed();
  if (objectPage && !id.isEmpty() && !link_texts::isGuid(id)) {
    pages.showMatchListBase();
    link.pageRoute.clear();
    link.pageObjectId.clear();
    pages.showDialog(LinkDialog::invalidLink, LinkDialogTiming::nextFrameDelayed);
    return true;
  }
  if (route == QStringLiteral("/tourney_preview_participant")) {
    pages.showMatchListBase();
    auto open = pageOf(route, QStringLiteral("TournamentTeam"), link.pageObjectId);
    open.referenceList = QStringList{QStringLiteral("teamId.clubId.photoId")};
    pages.openItemPage(open);
    return true;
  }
  if (route == QStringLiteral("/stadium") || route == QStringLiteral("/club")) {
    pages.showMatchListBase();
    pages.openItemPage(pageOf(route,
                              route == QStringLiteral("/stadium") ? QStringLiteral("StadiumItem")
                                                                  : QStringLiteral("ClubItem"),
                              link.pageObjectId));
    return true;
  }
  if (route == QStringLiteral("/privacy-policy") || route == QStringLiteral("/terms-of-service") ||
      route == QStringLiteral("/refund-and-payment-policy")) {
    pages.showMatchListBase();
    pages.pushRoute(route);
    return true;
  }
  return std::nullopt;
}

}  // namespace

QMap<QString, QString> socialLoginResponseFrom(const QMap<QString, QString>& parameters) {
  QMap<QString, QString> response;
  for (const char* key : {"state", "code", "deviceId", "loginType"}) {
    const QString name = QString::fromLatin1(key);
    response.insert(name, link_texts::boundedValue(parameters.value(name)));
  }
  return response;
}

QCoro::Task<bool> checkDeepLink(PendingStartLink& link, const ColdStartLinkServices& services) {
  LinkPages& pages = *services.pages;
  runtime::debugPrint(
      QStringLiteral("[DataController.checkDeepLink] start: kIsWeb=false, route=%1, mode=%2, "
                     "pageRoute=%3, pageObjectId=%4, feedbackMatchId=%5")
          .arg(services.currentRoute ? services.currentRoute() : QString(),
               deepLinkModeName(link.deepLinkMode), link.pageRoute, link.pageObjectId,
               link.feedbackMatchId));

  if (link.pendingPlaybackRoute) {
    const QString route = *link.pendingPlaybackRoute;
    link.pendingPlaybackRoute.reset();
    if (link_texts::isAppRoute(route)) {
      pages.replaceRoute(route);
      co_return true;
    }
  }

  co_await services.restorePendingInviteAccount();

  switch (link.deepLinkMode) {
    case EDeepLinkMode::getAccess:
      if (services.accessLinkInProgress()) {
        co_return true;
      }
      if (!link_texts::isObjectGuid(link.getAccessObjectId)) {
        link.deepLinkMode = EDeepLinkMode::none;
        link.getAccessObjectId.clear();
        pages.showDialog(LinkDialog::invalidLink, LinkDialogTiming::nextFrame);
        co_return false;
      }
      // The mode and the id stay set; the invitation pages reset them.
      co_await services.openAccessLink(link.getAccessObjectId);
      co_return true;
    case EDeepLinkMode::vkAuth:
    case EDeepLinkMode::youtubeAuth:
      try {
        co_await services.confirmPlatformAuth(link.deepLinkMode,
                                              socialLoginResponseFrom(link.parameters));
      } catch (...) {
        pages.showErrorSnackbar();
      }
      pages.pushRoute(QStringLiteral("/auth_vk_result"));
      co_return true;
    default:
      break;
  }

  for (const EDeepLinkMode mode : {EDeepLinkMode::vkAuthUser, EDeepLinkMode::googleAuthUser}) {
    if (link.deepLinkMode != mode) {
      continue;
    }
    link.deepLinkMode = EDeepLinkMode::none;
    const bool verified =
        co_await services.completeSocialSignIn(mode, socialLoginResponseFrom(link.parameters));
    if (!verified) {
      runtime::debugPrint(mode == EDeepLinkMode::vkAuthUser
                              ? QStringLiteral("[VkAuth] processVerify failed")
                              : QStringLiteral("[GoogleAuth] processVerify failed"));
      pages.replaceRoute(QStringLiteral("/login"));
    }
  }

  if (link.deepLinkMode == EDeepLinkMode::paymentSuccessful ||
      link.deepLinkMode == EDeepLinkMode::paymentFailed) {
    const bool success = link.deepLinkMode == EDeepLinkMode::paymentSuccessful;
    link.deepLinkMode = EDeepLinkMode::none;
    if (services.payments && co_await services.payments->handlePaymentResultLink(success)) {
      pages.startMatchListTabs();
      co_return true;
    }
  }

  if (link.deepLinkMode == EDeepLinkMode::none && services.payments &&
      !services.payments->pendingPhonePeDocId().isEmpty()) {
    if (co_await services.payments->recheckOnColdStart(services.isPaymentDocPaid)) {
      pages.startMatchListTabs();
      co_return true;
    }
  }

  if (link.deepLinkMode == EDeepLinkMode::videoStreaming) {
    pages.openStreamingScreen(link.streamingScreenId);
    co_return true;
  }

  if (link.deepLinkMode == EDeepLinkMode::shortLink && !link.shortLinkName.isEmpty()) {
    if (!co_await resolveShortLink(link, services)) {
      co_return false;
    }
  }

  if (const auto opened = co_await openPendingObject(link, services)) {
    co_return *opened;
  }

  if (link.deepLinkMode == EDeepLinkMode::news) {
    pages.replaceRoute(QStringLiteral("/news_list"));
    const QString newsId =
        link_texts::isGuid(link.deepLinkNewsId) ? link.deepLinkNewsId : QString();
    pages.openItemPage(pageOf(QStringLiteral("/news"), QStringLiteral("News"), newsId));
    co_return true;
  }

  if (!link.pageRoute.isEmpty()) {
    if (const auto opened = openPendingPage(link, pages)) {
      co_return *opened;
    }
  }

  if (link.deepLinkCompanyListId.isEmpty()) {
    co_return false;
  }
  pages.showMatchListBase();
  pages.openCompanyList();
  co_return true;
}

QCoro::Task<bool> checkStartDeepLink(PendingStartLink& link, const ColdStartLinkServices& services,
                                     const std::function<void(std::exception_ptr)>& reportError) {
  try {
    co_return co_await checkDeepLink(link, services);
  } catch (...) {
    const auto error = std::current_exception();
    runtime::debugPrint(
        QStringLiteral("[DataController.checkDeepLink] ссылка не открылась, обычный старт: ") +
        runtime::exceptionMessage(error));
    if (reportError) {
      reportError(error);
    }
  }
  co_return false;
}

}  // namespace model
