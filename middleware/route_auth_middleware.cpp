#include "middleware/route_auth_middleware.h"

#include "analytics/campaign_attribution.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_item_type.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/link_texts.h"
#include "model/data_controller/pending_start_link.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "navigation/browser_route_exit_middleware.h"
#include "pages/match/match_workspace_restore.h"
#include "pages/social/social_share_links.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "platform/routing/route.h"
#include "platform/runtime/debug_print.h"
#include "service/offline_start.h"
#include "service/own_playback_route_restore.h"
#include "services/staff_deep_link.h"

#include <initializer_list>

namespace middleware {
namespace {

using model::EDeepLinkMode;
using model::PendingStartLink;

const QString kSplash = QStringLiteral("/");

model::DataController* dataController() {
  return reactive::ControllerRegistry::instance().find<model::DataController>();
}

// Lets the start navigation run again, so that it opens what was just captured.
void clearStartNavigationMark() {
  if (auto* controller = dataController()) {
    controller->clearStartNavigationMark();
  }
}

QString routeName(const routing::Route& route) {
  if (!route.matched || route.name.isEmpty()) return kSplash;
  return route.name;
}

// The parameters of the route on screen.
QMap<QString, QString> currentParameters() {
  if (routing::Navigator* navigator = routing::Navigator::active()) {
    if (const auto top = navigator->top()) return top->parameters;
  }
  return {};
}

bool isGuid(const QString& text) { return model::link_texts::isGuid(text.trimmed()); }

bool isOneOf(const QString& text, std::initializer_list<const char*> options) {
  for (const char* option : options) {
    if (text == QLatin1String(option)) return true;
  }
  return false;
}

// "<id>.DiplomaItem" of a "masterObj" value: the id, or none.
std::optional<QString> diplomaId(const QString& masterObj) {
  if (masterObj.isEmpty()) return std::nullopt;
  const QStringList parts = masterObj.split(QLatin1Char('.'));
  if (parts.size() < 2 || parts.last() != QStringLiteral("DiplomaItem")) return std::nullopt;
  return parts.first();
}

bool captureOwnPlayback(const routing::Route& route, const QString& name) {
  const auto location =
      service::OwnPlaybackRouteRestore::capture(name, route.parameters, route.arguments);
  if (!location) return false;
  PendingStartLink::current().pendingPlaybackRoute = *location;
  return true;
}

// Stores an object link by its route; with `keepCaptured` only into empty slots. True when
// something was stored.
bool storeObject(const QString& name, const QString& id, bool keepCaptured) {
  PendingStartLink& link = PendingStartLink::current();
  const auto fill = [keepCaptured, &id](QString& slot) {
    if (keepCaptured && !slot.isEmpty()) return false;
    slot = id;
    return true;
  };
  if (name == QStringLiteral("/company")) {
    if (keepCaptured && !link.deepLinkCompanyId.isEmpty()) return false;
    link.deepLinkCompanyId = id;
    link.deepLinkCompanyListId = id;
    return true;
  }
  if (isOneOf(name, {"/match", "/match-work-space", "/match_settings"})) {
    return pages::match::match_workspace_restore::captureMatchDeepLink(name, id, keepCaptured);
  }
  if (name == QStringLiteral("/tournament")) {
    return fill(link.deepLinkTournamentId);
  }
  if (name == QStringLiteral("/main-tournament")) {
    if (!fill(link.deepLinkTournamentId)) return false;
    link.deepLinkMode = EDeepLinkMode::mainTournament;
    return true;
  }
  if (name == QStringLiteral("/team")) {
    return fill(link.deepLinkTeamId);
  }
  if (isOneOf(name, {"/tourney_preview_participant", "/stadium", "/club"})) {
    if (keepCaptured && !link.pageObjectId.isEmpty()) return false;
    link.pageRoute = name;
    link.pageObjectId = id;
    return true;
  }
  if (isOneOf(name, {"/player_profile", "/player"})) {
    return fill(link.deepLinkPlayerId);
  }
  if (isOneOf(name, {"/coach", "/referee"})) {
    return services::staff_deep_link::captureStaffDeepLink(name, id, keepCaptured);
  }
  return false;
}

}  // namespace

RouteAuthMiddleware::RouteAuthMiddleware() : organizerMarker_(organizerMarkerFromEnvironment()) {}

std::shared_ptr<RouteAuthMiddleware> RouteAuthMiddleware::instance() {
  static const auto shared = std::make_shared<RouteAuthMiddleware>();
  return shared;
}

std::optional<RouteAuthMiddleware::OrganizerMarker>
RouteAuthMiddleware::organizerMarkerFromEnvironment() {
  const QString marker = qEnvironmentVariable("ZELVARO_ORGANIZER_LINK_MARKER").trimmed();
  const QString organizerId = qEnvironmentVariable("ZELVARO_ORGANIZER_LINK_ID").trimmed();
  if (marker.isEmpty() || marker.size() > 64 || !isGuid(organizerId)) return std::nullopt;
  return OrganizerMarker{marker, organizerId};
}

bool RouteAuthMiddleware::_needsTournamentModels(const QString& name) {
  if (name != QStringLiteral("/tournament")) return false;
  const zym::ZymDataClient& client = zym::ZymDataClient::client();
  return !client.isRegistered(zym::ZymItemType::of<model::Tournament>()) ||
         !client.isRegistered(zym::ZymItemType::of<model::TournamentStage>());
}

bool RouteAuthMiddleware::_isGetAccessRoute(const routing::Route& route) {
  return route.location.contains(QStringLiteral("GetAccess"));
}

bool RouteAuthMiddleware::_captureGetAccessRoute(const routing::Route& route) {
  std::optional<QString> objectId;
  for (const QMap<QString, QString>& source : {route.parameters, currentParameters()}) {
    for (const char* key : {"objectId", "objectid"}) {
      const auto found = source.constFind(QLatin1String(key));
      if (found != source.cend()) {
        objectId = *found;
        break;
      }
    }
    if (objectId) break;
  }
  const QString id = objectId ? model::link_texts::boundedValue(*objectId) : QString();
  if (id.isEmpty()) return false;
  PendingStartLink& link = PendingStartLink::current();
  link.deepLinkMode = EDeepLinkMode::getAccess;
  link.getAccessObjectId = id;
  clearStartNavigationMark();
  return true;
}

std::optional<QString> RouteAuthMiddleware::_lateCaptureObjectDeepLinkIfNeeded(
    const routing::Route& route) {
  const QString name = routeName(route);
  const QMap<QString, QString>& query = route.parameters;
  PendingStartLink& link = PendingStartLink::current();
  model::DataController* controller = dataController();
  if (controller == nullptr) {
    if (link.captureStreamingScreenDeepLink(name, query)) return kSplash;
    return std::nullopt;
  }
  if (controller->startupLoaded()) return std::nullopt;
  if (captureOwnPlayback(route, name) || link.captureStreamingScreenDeepLink(name, query)) {
    clearStartNavigationMark();
    return kSplash;
  }
  if (service::OfflineStart::instance().phase() == service::OfflineStartPhase::shown) {
    return std::nullopt;
  }
  const QString masterObj = query.contains(QStringLiteral("masterObj"))
                                ? query.value(QStringLiteral("masterObj"))
                                : currentParameters().value(QStringLiteral("masterObj"));
  if (const auto diploma = diplomaId(masterObj); diploma && link.deepLinkDiplomaId.isEmpty()) {
    link.deepLinkDiplomaId = *diploma;
    clearStartNavigationMark();
    runtime::debugPrint(QStringLiteral("[RouteAuthMiddleware] late capture diploma deep link id=") +
                        *diploma + QStringLiteral(" → splash"));
    return kSplash;
  }
  const QString id = query.value(QStringLiteral("id"));
  if (id.isEmpty()) return std::nullopt;
  if (!isGuid(id)) {
    runtime::debugPrint(QStringLiteral("[RouteAuthMiddleware] late capture: id=") + id +
                        QStringLiteral(" не GUID — пропускаем (#351)"));
    return std::nullopt;
  }
  bool stored = storeObject(name, id, /*keepCaptured=*/true);
  if (!stored && name == QStringLiteral("/social_post") && link.deepLinkSocialPostId.isEmpty()) {
    link.deepLinkSocialPostId = id;
    link.deepLinkMode = EDeepLinkMode::socialPost;
    stored = true;
  }
  if (!stored) return std::nullopt;
  clearStartNavigationMark();
  runtime::debugPrint(QStringLiteral("[RouteAuthMiddleware] late capture object deep link id=") +
                      id + QStringLiteral(" route=") + name + QStringLiteral(" → splash"));
  return kSplash;
}

QCoro::Task<std::optional<QString>> RouteAuthMiddleware::redirect(const routing::Route& route) {
  navigation::BrowserRouteExitMiddleware exitCheck;
  auto checking = exitCheck.redirect(route);
  if (!(co_await std::move(checking))) {
    co_return std::nullopt;
  }
  const QString name = routeName(route);
  analytics::CampaignAttribution::captureFromParametersInBackground(route.parameters, name);

  if (_isGetAccessRoute(route) && _captureGetAccessRoute(route) && !firstStep_) {
    // The screen stays: entering the current location again would stack a second copy.
    co_return std::nullopt;
  }
  if (!firstStep_) {
    if (auto late = _lateCaptureObjectDeepLinkIfNeeded(route)) {
      co_return late;
    }
    co_return _needsTournamentModels(name) ? std::optional<QString>(kSplash)
                                           : std::optional<QString>(route.location);
  }
  _captureFirstLocation(route);
  firstStep_ = false;
  co_return kSplash;
}

void RouteAuthMiddleware::_captureFirstLocation(const routing::Route& route) {
  PendingStartLink& link = PendingStartLink::current();
  const QString name = routeName(route);
  const QMap<QString, QString>& query = route.parameters;
  const QString& text = route.location;

  // A start link captured before the first location arrives as the bare splash route; its
  // organiser slots stay.
  if (route.location != kSplash) {
    link.deepLinkCompanyId.clear();
    link.deepLinkCompanyListId.clear();
  }
  runtime::debugPrint(QStringLiteral("[RouteAuthMiddleware] ") +
                      (route.name.isEmpty() ? QStringLiteral("unknown route") : route.name));

  if (_isGetAccessRoute(route) && _captureGetAccessRoute(route)) return;
  if (captureOwnPlayback(route, name)) return;

  const auto parameters = [&link, &query](EDeepLinkMode mode) {
    link.parameters = query;
    link.deepLinkMode = mode;
  };
  if (organizerMarker_ && text.contains(organizerMarker_->marker)) {
    link.deepLinkCompanyId = organizerMarker_->organizerId;
  } else if (text.contains(QStringLiteral("/u/")) && query.contains(QStringLiteral("name"))) {
    link.shortLinkName = query.value(QStringLiteral("name"));
    link.deepLinkMode = EDeepLinkMode::shortLink;
  } else if (text.contains(QStringLiteral("YouTubeAuth?"))) {
    parameters(EDeepLinkMode::youtubeAuth);
  } else if (text.contains(QStringLiteral("VKAuth?"))) {
    parameters(EDeepLinkMode::vkAuth);
  } else if (text.contains(QStringLiteral("VKAuthUser?"))) {
    parameters(EDeepLinkMode::vkAuthUser);
  } else if (text.contains(QStringLiteral("GoogleAuthUser?"))) {
    parameters(EDeepLinkMode::googleAuthUser);
  } else if (text.contains(QStringLiteral("payment-successful"))) {
    link.deepLinkMode = EDeepLinkMode::paymentSuccessful;
  } else if (text.contains(QStringLiteral("payment-failed"))) {
    link.deepLinkMode = EDeepLinkMode::paymentFailed;
  } else if (name == QStringLiteral("/social_post")) {
    const QString postId = query.contains(QStringLiteral("id"))
                               ? query.value(QStringLiteral("id"))
                               : currentParameters().value(QStringLiteral("id"));
    if (!postId.isEmpty() && isGuid(postId)) {
      link.deepLinkSocialPostId = postId;
      link.deepLinkMode = EDeepLinkMode::socialPost;
    }
  } else if (link.captureStreamingScreenDeepLink(name, query)) {
    // Captured as a broadcast screen.
  } else if (isOneOf(name, {"/news", "/news_list", "/news_edit"})) {
    const QString id = query.value(QStringLiteral("id"));
    if (isGuid(id)) {
      link.deepLinkNewsId = id;
      link.deepLinkMode = EDeepLinkMode::news;
    }
  } else if (query.contains(QStringLiteral("masterObj"))) {
    if (const auto diploma = diplomaId(query.value(QStringLiteral("masterObj")))) {
      link.deepLinkDiplomaId = *diploma;
    }
  } else if (isOneOf(name,
                     {"/privacy-policy", "/terms-of-service", "/refund-and-payment-policy"})) {
    link.pageRoute = name;
  } else if (name == QStringLiteral("/feedBack") && query.contains(QStringLiteral("matchId"))) {
    link.feedbackMatchId = query.value(QStringLiteral("matchId"));
  } else if (query.contains(QStringLiteral("id"))) {
    const QString id = query.value(QStringLiteral("id"));
    if (id.isEmpty() || !isGuid(id)) {
      runtime::debugPrint(QStringLiteral("[RouteAuthMiddleware] first-step object id=") + id +
                          QStringLiteral(" не GUID — пропускаем (#351)"));
    } else {
      storeObject(name, id, /*keepCaptured=*/false);
    }
  }
}

}  // namespace middleware
