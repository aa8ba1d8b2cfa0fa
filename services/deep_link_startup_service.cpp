#include "services/deep_link_startup_service.h"

#include "analytics/campaign_attribution.h"
#include "model/data_controller/pending_start_link.h"
#include "model/data_controller/warm_start_links.h"
#include "pages/social/social_share_links.h"
#include "platform/deeplink/start_link.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "services/link_language.h"
#include "services/staff_deep_link.h"

#include <QUrlQuery>

#include <exception>
#include <utility>
#include <vector>

namespace services {
namespace {

QString& initial() {
  static QString route = QString::fromLatin1(DeepLinkStartupService::kDefaultInitialRoute);
  return route;
}

// Keys in the order of their first appearance, each with its last value.
std::vector<std::pair<QString, QString>> orderedQuery(const QUrl& link) {
  std::vector<std::pair<QString, QString>> items;
  for (const auto& [key, value] : QUrlQuery(link).queryItems(QUrl::FullyDecoded)) {
    auto same = std::find_if(items.begin(), items.end(),
                             [&key](const auto& item) { return item.first == key; });
    if (same != items.end()) {
      same->second = value;
    } else {
      items.emplace_back(key, value);
    }
  }
  return items;
}

// RFC 2396 unreserved characters stay, everything else is percent-encoded from UTF-8.
QString encodeComponent(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

QString describeQuery(const QUrl& link) {
  QStringList parts;
  for (const auto& [key, value] : orderedQuery(link)) {
    parts << key + QStringLiteral(": ") + value;
  }
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

bool isOneOf(const QString& text, std::initializer_list<const char*> options) {
  return std::any_of(options.begin(), options.end(),
                     [&text](const char* option) { return text == QLatin1String(option); });
}

}  // namespace

QString DeepLinkStartupService::initialRoute() { return initial(); }

void DeepLinkStartupService::setInitialRoute(QString route) { initial() = std::move(route); }

QMap<QString, QString> DeepLinkStartupService::_queryOf(const QUrl& link) {
  QMap<QString, QString> query;
  for (const auto& [key, value] : orderedQuery(link)) {
    query.insert(key, value);
  }
  return query;
}

QString DeepLinkStartupService::_normalizeInitialNativeLinkPath(const QUrl& link) {
  QString path = link.path();
  const QString host = link.host().toLower();
  if (host == QStringLiteral("api") && !path.toLower().startsWith(QStringLiteral("/api/"))) {
    path = QLatin1Char('/') + link.host() + path;
  }
  if (path.startsWith(QStringLiteral("/app/"))) {
    path.remove(0, 4);
  } else if (path == QStringLiteral("/app")) {
    path = QStringLiteral("/");
  }
  if (!path.isEmpty() && !path.startsWith(QLatin1Char('/'))) {
    path.prepend(QLatin1Char('/'));
  }
  return path.isEmpty() ? QStringLiteral("/") : path;
}

bool DeepLinkStartupService::_captureInitialNativeDeepLink(const QUrl& link) {
  model::PendingStartLink& pending = model::PendingStartLink::current();
  const QString path = _normalizeInitialNativeLinkPath(link);
  const QString lower = path.toLower();
  const QMap<QString, QString> query = _queryOf(link);
  const bool hasId = query.contains(QStringLiteral("id"));
  const QString id = query.value(QStringLiteral("id"));
  const QString objectId = query.contains(QStringLiteral("objectId"))
                               ? query.value(QStringLiteral("objectId"))
                               : query.value(QStringLiteral("objectid"));
  const QString matchId = query.value(QStringLiteral("matchId"));
  const QString masterObj = query.value(QStringLiteral("masterObj"));
  const QString fragment = link.fragment().toLower().section(QLatin1Char('?'), 0, 0);

  if (pending.captureStreamingScreenDeepLink(path, query)) {
    return true;
  }
  if (masterObj.contains(QLatin1Char('.'))) {
    const QStringList parts = masterObj.split(QLatin1Char('.'));
    if (parts.size() >= 2 && parts.last() == QStringLiteral("DiplomaItem")) {
      pending.deepLinkDiplomaId = parts.first();
      return true;
    }
  }
  if (fragment == QStringLiteral("payment-successful") ||
      isOneOf(lower, {"/payment-successful", "/payment_successfull"})) {
    pending.deepLinkMode = model::EDeepLinkMode::paymentSuccessful;
    return true;
  }
  if (fragment == QStringLiteral("payment-failed") ||
      isOneOf(lower, {"/payment-failed", "/payment_failed"})) {
    pending.deepLinkMode = model::EDeepLinkMode::paymentFailed;
    return true;
  }
  if (isOneOf(lower, {"/api/getaccess", "/getaccess"}) && !objectId.isEmpty()) {
    pending.deepLinkMode = model::EDeepLinkMode::getAccess;
    pending.getAccessObjectId = objectId;
    return true;
  }
  if (const auto name = model::directLinkNameFromPath(path)) {
    pending.deepLinkMode = model::EDeepLinkMode::shortLink;
    pending.shortLinkName = *name;
    return true;
  }
  if (!id.isEmpty()) {
    if (path == QStringLiteral("/company")) {
      pending.deepLinkCompanyId = id;
      pending.deepLinkCompanyListId = id;
      return true;
    }
    if (path == QStringLiteral("/match")) {
      pending.deepLinkMatchId = id;
      return true;
    }
    if (path == QStringLiteral("/tournament")) {
      pending.deepLinkTournamentId = id;
      return true;
    }
    if (path == QStringLiteral("/main-tournament")) {
      pending.deepLinkTournamentId = id;
      pending.deepLinkMode = model::EDeepLinkMode::mainTournament;
      return true;
    }
    if (path == QStringLiteral("/team")) {
      pending.deepLinkTeamId = id;
      return true;
    }
    if (isOneOf(path, {"/player_profile", "/player"})) {
      pending.deepLinkPlayerId = id;
      return true;
    }
  }
  if (hasId && staff_deep_link::captureStaffDeepLink(path, id)) {
    return true;
  }
  if (const auto postId = pages::social::SocialShareLinks::tryExtractPostId(path, id)) {
    pending.deepLinkMode = model::EDeepLinkMode::socialPost;
    pending.deepLinkSocialPostId = *postId;
    return true;
  }
  if (!id.isEmpty() && isOneOf(path, {"/tourney_preview_participant", "/stadium", "/club"})) {
    pending.pageRoute = path;
    pending.pageObjectId = id;
    return true;
  }
  if (path == QStringLiteral("/feedBack") && !matchId.isEmpty()) {
    pending.feedbackMatchId = matchId;
    return true;
  }
  if (isOneOf(path, {"/news", "/news_list", "/news_edit"})) {
    pending.deepLinkMode = model::EDeepLinkMode::news;
    if (!id.isEmpty()) pending.deepLinkNewsId = id;
    return true;
  }
  if (isOneOf(path, {"/privacy-policy", "/terms-of-service", "/refund-and-payment-policy"})) {
    pending.pageRoute = path;
    return true;
  }
  return false;
}

QString DeepLinkStartupService::_buildRouteFromUri(const QUrl& link, const QString& path) {
  const auto items = orderedQuery(link);
  if (items.empty()) {
    return path;
  }
  QStringList pairs;
  for (const auto& [key, value] : items) {
    pairs << encodeComponent(key) + QLatin1Char('=') + encodeComponent(value);
  }
  return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QString DeepLinkStartupService::routeForLink(const QUrl& link) {
  return _buildRouteFromUri(link, _normalizeInitialNativeLinkPath(link));
}

QCoro::Task<> DeepLinkStartupService::configureInitialRoute() {
  std::exception_ptr failure;
  try {
    const std::optional<QUrl> link = deeplink::StartLink::initial();
    runtime::debugPrint(QStringLiteral("[DeepLinkStartupService] initial app link=") +
                        (link ? link->toString() : QStringLiteral("null")));
    if (!link || (link->path().isEmpty() && !link->hasQuery())) {
      co_return;
    }
    runtime::fireAndForget(analytics::CampaignAttribution::captureFromUri(*link));
    LinkLanguage::capture(*link);
    const bool handled = _captureInitialNativeDeepLink(*link);
    const QString path = _normalizeInitialNativeLinkPath(*link);
    initial() = handled ? QStringLiteral("/") : _buildRouteFromUri(*link, path);
    runtime::debugPrint(
        QStringLiteral("[DeepLinkStartupService] resolved initial route: initial=") + initial() +
        QStringLiteral(", normalizedPath=") + path.toLower() +
        QStringLiteral(", handledBySplash=") +
        (handled ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", query=") +
        describeQuery(*link));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    runtime::debugPrint(QStringLiteral("[DeepLinkStartupService] getInitialLink error: ") +
                        runtime::exceptionMessage(failure));
    runtime::debugPrint(QStringLiteral("  thrown as ") + runtime::exceptionTypeName(failure));
  }
}

}  // namespace services
