#include "model/data_controller/warm_start_links.h"

#include "model/data_controller/link_pages.h"
#include "model/data_controller/link_texts.h"
#include "model/data_controller/payment_return_bridge.h"
#include "model/data_controller/pending_start_link.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"

#include <QUrlQuery>

#include <exception>

namespace model {

namespace {

bool pathIs(const QString& path, const char* first, const char* second) {
  const QString lower = path.toLower();
  return lower == QString::fromLatin1(first).toLower() ||
         lower == QString::fromLatin1(second).toLower();
}

// Route segments of the application, never direct link names.
const QStringList& reservedNames() {
  static const QStringList names = {QStringLiteral("u"),
                                    QStringLiteral("api"),
                                    QStringLiteral("app"),
                                    QStringLiteral("login"),
                                    QStringLiteral("social"),
                                    QStringLiteral("club"),
                                    QStringLiteral("stadium"),
                                    QStringLiteral("match"),
                                    QStringLiteral("team"),
                                    QStringLiteral("company"),
                                    QStringLiteral("tournament"),
                                    QStringLiteral("main-tournament"),
                                    QStringLiteral("player_profile"),
                                    QStringLiteral("player"),
                                    QStringLiteral("coach"),
                                    QStringLiteral("referee"),
                                    QStringLiteral("news"),
                                    QStringLiteral("news_list"),
                                    QStringLiteral("news_edit"),
                                    QStringLiteral("tourney_preview_participant"),
                                    QStringLiteral("privacy-policy"),
                                    QStringLiteral("terms-of-service"),
                                    QStringLiteral("refund-and-payment-policy"),
                                    QStringLiteral("feedback"),
                                    QStringLiteral("profile"),
                                    QStringLiteral("main"),
                                    QStringLiteral("match_list"),
                                    QStringLiteral("social_feed"),
                                    QStringLiteral("social_post"),
                                    QStringLiteral("streaming_service"),
                                    QStringLiteral("payment-failed"),
                                    QStringLiteral("payment_failed"),
                                    QStringLiteral("payment-successful"),
                                    QStringLiteral("payment_successfull"),
                                    QStringLiteral("getaccess"),
                                    QStringLiteral("companys-list"),
                                    QStringLiteral("all_players_list"),
                                    QStringLiteral("match-work-space"),
                                    QStringLiteral("match_settings"),
                                    QStringLiteral("phonepe"),
                                    QStringLiteral("goal_progress"),
                                    QStringLiteral("testing")};
  return names;
}

struct WarmPage {
  const char* path;
  const char* typeName;
  const char* route;
};

const WarmPage kWarmPages[] = {
    {"/club", "ClubItem", "/club"},
    {"/stadium", "StadiumItem", "/stadium"},
    {"/match", "MatchItem", "/match"},
    {"/team", "TeamItem", "/team"},
    {"/company", "CompanyItem", "/company"},
    {"/tournament", "Tournament", "/tournament"},
    {"/main-tournament", "Tournament", "/main-tournament"},
    {"/player_profile", "PlayerItem", "/player_profile"},
    {"/player", "PlayerItem", "/player_profile"},
    {"/coach", "CoachItem", "/coach"},
    {"/referee", "RefereeItem", "/referee"},
    {"/news", "News", "/news"},
    {"/news_list", "News", "/news"},
    {"/news_edit", "News", "/news"},
    {"/tourney_preview_participant", "TournamentTeam", "/tourney_preview_participant"},
};

}  // namespace

QString normalizeIncomingDeepLinkPath(const QUrl& uri) {
  QString path = uri.path();
  const QString host = uri.host().toLower();
  if (host == QStringLiteral("api") && !path.toLower().startsWith(QStringLiteral("/api/"))) {
    path = QLatin1Char('/') + uri.host() + path;
  }
  if (path.startsWith(QStringLiteral("/app/"))) {
    path = path.mid(4);
  } else if (path == QStringLiteral("/app")) {
    path = QStringLiteral("/");
  }
  if (!path.isEmpty() && !path.startsWith(QLatin1Char('/'))) {
    path.prepend(QLatin1Char('/'));
  }
  return path;
}

bool isGetAccessLinkPath(const QString& path) {
  return pathIs(path, "/Api/GetAccess", "/GetAccess");
}

bool isPaymentFailedLinkPath(const QString& path) {
  return pathIs(path, "/payment-failed", "/payment_failed");
}

bool isPaymentSuccessfulLinkPath(const QString& path) {
  return pathIs(path, "/payment-successful", "/payment_successfull");
}

std::optional<QString> socialPostIdFromPath(const QString& path, const QString& idQuery) {
  static const QString prefix = QStringLiteral("/social/post/");
  if (path.startsWith(prefix)) {
    const QString id = path.mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
    if (!id.isEmpty()) {
      return link_texts::boundedValue(id);
    }
  }
  QString bare = path;
  while (bare.endsWith(QLatin1Char('/'))) {
    bare.chop(1);
  }
  if (bare == QStringLiteral("/social/post") && !idQuery.trimmed().isEmpty()) {
    return link_texts::boundedValue(idQuery);
  }
  return std::nullopt;
}

std::optional<QString> directLinkNameFromPath(const QString& path) {
  QString trimmed = path;
  while (trimmed.startsWith(QLatin1Char('/'))) {
    trimmed.remove(0, 1);
  }
  while (trimmed.endsWith(QLatin1Char('/'))) {
    trimmed.chop(1);
  }
  if (trimmed.startsWith(QStringLiteral("u/"))) {
    const QString name = QUrl::fromPercentEncoding(trimmed.mid(2).toUtf8());
    return link_texts::isDirectLinkName(name) ? std::optional<QString>(name) : std::nullopt;
  }
  if (trimmed.contains(QLatin1Char('/')) || !link_texts::isDirectLinkName(trimmed) ||
      reservedNames().contains(trimmed.toLower())) {
    return std::nullopt;
  }
  return trimmed;
}

WarmStartLinks::WarmStartLinks(PendingStartLink& link, WarmStartLinkServices services)
    : link_(link), services_(std::move(services)) {}

void WarmStartLinks::openObjectPage(const QString& path, const QString& id) {
  for (const WarmPage& page : kWarmPages) {
    if (path == QString::fromLatin1(page.path)) {
      LinkPageOpen open;
      open.route = QString::fromLatin1(page.route);
      open.typeName = QString::fromLatin1(page.typeName);
      open.id = id;
      services_.pages->openItemPage(open);
      return;
    }
  }
}

QCoro::Task<> WarmStartLinks::handleWarmStartDeepLink(QUrl uri) {
  LinkPages& pages = *services_.pages;
  const QString text = uri.toString();
  if (text.size() > link_texts::kMaxLinkLength) {
    runtime::debugPrint(QStringLiteral("Warm start deep link ignored: longer than %1 characters")
                            .arg(link_texts::kMaxLinkLength));
    co_return;
  }
  runtime::debugPrint(QStringLiteral("Warm start deep link received: ") + text);
  const QString path = normalizeIncomingDeepLinkPath(uri);
  const QString fragmentHead = uri.fragment().toLower().section(QLatin1Char('?'), 0, 0);
  const QUrlQuery query(uri);

  if (fragmentHead == QStringLiteral("payment-successful") || isPaymentSuccessfulLinkPath(path)) {
    runtime::debugPrint(QStringLiteral("PhonePe success deep link matched: path=") + path +
                        QStringLiteral(" fragmentHead=") + fragmentHead);
    co_await openPaymentResult(true);
    co_return;
  }
  if (fragmentHead == QStringLiteral("payment-failed") || isPaymentFailedLinkPath(path)) {
    runtime::debugPrint(QStringLiteral("PhonePe failed deep link matched: path=") + path +
                        QStringLiteral(" fragmentHead=") + fragmentHead);
    co_await openPaymentResult(false);
    co_return;
  }
  if (isGetAccessLinkPath(path)) {
    try {
      co_await handleGetAccessDeepLink(uri);
    } catch (...) {
      runtime::debugPrint(QStringLiteral("GetAccess warm start error: ") +
                          runtime::exceptionMessage(std::current_exception()));
    }
    co_return;
  }
  const QString masterObj = query.queryItemValue(QStringLiteral("masterObj"));
  if (masterObj.contains(QLatin1Char('.'))) {
    const QStringList parts = masterObj.split(QLatin1Char('.'));
    if (parts.size() >= 2 && parts.last() == QStringLiteral("DiplomaItem")) {
      if (link_texts::isObjectGuid(parts.first())) {
        co_await handleWarmStartDiplomaDeepLink(parts.first());
      }
      co_return;
    }
  }
  const QString idQuery = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
  if (const auto postId = socialPostIdFromPath(path, idQuery)) {
    if (link_texts::isObjectGuid(*postId)) {
      link_.deepLinkSocialPostId = *postId;
      link_.deepLinkMode = EDeepLinkMode::socialPost;
      pages.pushRoute(QStringLiteral("/social_post"), *postId);
    } else {
      pages.showDialog(LinkDialog::invalidLink, LinkDialogTiming::now);
    }
    co_return;
  }
  if (const auto name = directLinkNameFromPath(path)) {
    link_.shortLinkName = *name;
    link_.deepLinkMode = EDeepLinkMode::shortLink;
    try {
      co_await services_.checkDeepLink();
    } catch (...) {
      runtime::debugPrint(QStringLiteral("Short link resolution error: ") +
                          runtime::exceptionMessage(std::current_exception()));
    }
    co_return;
  }
  const QString id = idQuery.trimmed();
  if (!id.isEmpty() && !link_texts::isObjectGuid(id)) {
    pages.showDialog(LinkDialog::invalidLink, LinkDialogTiming::now);
    co_return;
  }
  if (path == QStringLiteral("/privacy-policy") || path == QStringLiteral("/terms-of-service") ||
      path == QStringLiteral("/refund-and-payment-policy")) {
    pages.pushRoute(path);
    co_return;
  }
  if (path == QStringLiteral("/feedBack")) {
    const QString matchId = query.queryItemValue(QStringLiteral("matchId")).trimmed();
    if (matchId.isEmpty()) {
      co_return;
    }
    if (!link_texts::isObjectGuid(matchId)) {
      pages.showDialog(LinkDialog::invalidLink, LinkDialogTiming::now);
      co_return;
    }
    pages.openFeedbackForMatch(matchId);
    co_return;
  }
  if (!id.isEmpty()) {
    openObjectPage(path, id);
  }
}

QCoro::Task<> WarmStartLinks::openPaymentResult(bool success) {
  try {
    (void)co_await services_.payments->handlePaymentResultLink(success);
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Payment result link error: ") +
                        runtime::exceptionMessage(std::current_exception()));
  }
}

QCoro::Task<> WarmStartLinks::handleGetAccessDeepLink(QUrl uri) {
  const QUrlQuery query(uri);
  QString id = query.queryItemValue(QStringLiteral("objectId"));
  if (id.isEmpty()) {
    id = query.queryItemValue(QStringLiteral("objectid"));
  }
  id = link_texts::boundedValue(id);
  const bool valid = link_texts::isObjectGuid(id);
  if (services_.breadcrumb) {
    services_.breadcrumb(
        QStringLiteral("deeplink.getAccess"),
        {{QStringLiteral("hasObjectId"), !id.isEmpty()}, {QStringLiteral("validGuid"), valid}});
  }
  if (!valid) {
    if (services_.warning) {
      services_.warning(QStringLiteral("deeplink.getAccess: некорректный objectId"),
                        {{QStringLiteral("empty"), id.isEmpty()}});
    }
    services_.pages->showDialog(LinkDialog::invalidLink, LinkDialogTiming::now);
    co_return;
  }
  link_.getAccessObjectId = id;
  link_.deepLinkMode = EDeepLinkMode::getAccess;
  if (getAccessInProgress_) {
    co_return;
  }
  const bool warm = services_.warmReady();
  if (services_.breadcrumb) {
    services_.breadcrumb(QStringLiteral("deeplink.getAccess.handle"),
                         {{QStringLiteral("warm"), warm}});
  }
  if (!warm) {
    services_.restartFirstScreen();
    co_return;
  }
  getAccessInProgress_ = true;
  try {
    co_await services_.openAccessLink(id);
  } catch (...) {
    getAccessInProgress_ = false;
    throw;
  }
  getAccessInProgress_ = false;
}

QCoro::Task<> WarmStartLinks::handleWarmStartDiplomaDeepLink(QString diplomaId) {
  if (!services_.warmReady()) {
    link_.deepLinkDiplomaId = diplomaId;
    services_.restartFirstScreen();
    co_return;
  }
  try {
    const auto diploma =
        co_await services_.lookup(QStringLiteral("DiplomaItem"), diplomaId, diplomaReferences());
    if (!diploma.found() || diploma.deleted()) {
      services_.pages->showDialog(LinkDialog::unavailableObject, LinkDialogTiming::now);
      co_return;
    }
  } catch (...) {
    runtime::debugPrint(QStringLiteral("Certificate link error: ") +
                        runtime::exceptionMessage(std::current_exception()));
    co_return;
  }
  services_.pages->openPlayerProfileAndDiplomaPage(diplomaId);
}

}  // namespace model
