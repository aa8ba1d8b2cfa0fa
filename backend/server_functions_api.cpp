#include "backend/server_functions_api.h"

#include "data_framework/records/guid.h"

#include <QRegularExpression>

#include <algorithm>

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

const QSet<QString>& functionNames() {
  static const QSet<QString> names = {
      QStringLiteral("GetRights"),
      QStringLiteral("CheckEULASign"),
      QStringLiteral("SignEULA"),
      QStringLiteral("CheckEmailAlreadyTaken"),
      QStringLiteral("GetUserByEmail"),
      QStringLiteral("RespondToAccessRequest"),
      QStringLiteral("ActivateAccessLink"),
      QStringLiteral("GetPreviousTournaments"),
      QStringLiteral("MergeObjects"),
      QStringLiteral("MassDeletePlayers"),
      QStringLiteral("GetTotalTeamPositionsInTournaments"),
      QStringLiteral("GetMatchesInMaxSeries"),
      QStringLiteral("MoveMatchToAnotherTournamentStage"),
      QStringLiteral("ConvertTextToMatchEventsGPT"),
      QStringLiteral("GetNewScreenId"),
      QStringLiteral("GetSSESessionId"),
      QStringLiteral("UnsetPreliminaryMatches"),
      QStringLiteral("GetSocialVideoFeed"),
      QStringLiteral("MarkAllNotificationsAsRead"),
      QStringLiteral("GetGeocoding"),
      QStringLiteral("GetWebSocketEndpoint"),
      QStringLiteral("IP2Location"),
      QStringLiteral("CancelPayment"),
      QStringLiteral("ClientRuntimeSettings"),
  };
  return names;
}

constexpr int kVideoFeedPageSize = 10;

Json results(Json list) { return Json{{"results", std::move(list)}}; }

QString textOf(const Json& parameters, const char* key) {
  const auto it = parameters.find(key);
  if (it == parameters.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>());
}

bool isDeleted(const Json& record) {
  const auto it = record.find("docState");
  return it != record.end() && it->is_number() && it->get<int>() == 2;
}

}  // namespace

bool ServerFunctionsApi::isFunctionPath(const QString& path) {
  if (!path.startsWith(QLatin1String("/Api/"))) return false;
  return functionNames().contains(path.mid(5));
}

std::vector<Json> ServerFunctionsApi::recordsWhere(const QString& type, const char* field,
                                                   const Json& value) const {
  std::vector<Json> found;
  for (const Json& record : store_.all(type)) {
    if (isDeleted(record)) continue;
    const auto it = record.find(field);
    if (it != record.end() && *it == value) found.push_back(record);
  }
  return found;
}

BackendReply ServerFunctionsApi::handle(const ReceivedRequest& request, const QString& token) {
  if (request.method != "POST") return BackendReply::methodNotAllowed(request, "POST");
  const Json body = request.json();
  if (!body.is_object()) return BackendReply::error(400, QStringLiteral("Body is no JSON object"));
  Json parameters = Json::object();
  if (const auto it = body.find("Parameters"); it != body.end() && it->is_object()) {
    parameters = *it;
  }
  const QString name = request.path.mid(5);
  BackendReply reply = perform(name, parameters, token);
  if (reply.status == 200) performed_[name] += 1;
  return reply;
}

BackendReply ServerFunctionsApi::perform(const QString& name, const Json& parameters,
                                         const QString& token) {
  if (name == QLatin1String("GetRights")) {
    Json list = Json::array();
    for (const int right : rights_.value(textOf(parameters, "objectId"))) list.push_back(right);
    return BackendReply::json(results(list));
  }
  if (name == QLatin1String("CheckEULASign")) {
    return BackendReply::json(results(Json::array({eulaSigned_.contains(token)})));
  }
  if (name == QLatin1String("SignEULA")) {
    eulaSigned_.insert(token);
    return BackendReply::json(results(Json::array({true})));
  }
  if (name == QLatin1String("CheckEmailAlreadyTaken")) {
    const bool taken = !recordsWhere(QStringLiteral("UserItem"), "email",
                                     textOf(parameters, "email").toStdString())
                            .empty();
    return BackendReply::json(results(Json::array({taken})));
  }
  if (name == QLatin1String("GetUserByEmail")) {
    const QString email = textOf(parameters, "email");
    if (email.isEmpty()) return BackendReply::json(results(Json::array()));
    return BackendReply::json(
        results(recordsWhere(QStringLiteral("UserItem"), "email", email.toStdString())));
  }
  if (name == QLatin1String("RespondToAccessRequest") ||
      name == QLatin1String("ActivateAccessLink")) {
    return BackendReply::json(results(Json::array({""})));
  }
  if (name == QLatin1String("GetPreviousTournaments")) {
    // The tournaments named as previous along the chain, at most "number" of them.
    const int limit = textOf(parameters, "number").toInt();
    Json list = Json::array();
    QString id = textOf(parameters, "tournamentId");
    QSet<QString> seen;
    while (static_cast<int>(list.size()) < limit && !seen.contains(id)) {
      seen.insert(id);
      const auto current = store_.find(QStringLiteral("Tournament"), id);
      if (!current) break;
      id = textOf(*current, "previousTournamentId");
      const auto previous = store_.find(QStringLiteral("Tournament"), id);
      if (!previous || isDeleted(*previous)) break;
      list.push_back(*previous);
    }
    return BackendReply::json(results(list));
  }
  if (name == QLatin1String("MergeObjects")) {
    return BackendReply::json(results(Json::array({true})));
  }
  if (name == QLatin1String("MassDeletePlayers")) {
    const auto ids = parameters.find("playerIds");
    if (ids == parameters.end() || !ids->is_array()) {
      return BackendReply::error(400, QStringLiteral("playerIds must be a list"));
    }
    for (const Json& id : *ids) {
      if (!id.is_string()) continue;
      const QString text = QString::fromStdString(id.get<std::string>());
      if (auto player = store_.find(QStringLiteral("PlayerItem"), text)) {
        (*player)["docState"] = 2;
        store_.put(QStringLiteral("PlayerItem"), text, *player);
      }
    }
    return BackendReply::json(results(Json::array()));
  }
  if (name == QLatin1String("GetTotalTeamPositionsInTournaments")) {
    return BackendReply::json(results(recordsWhere(QStringLiteral("TournamentResult"), "teamId",
                                                   textOf(parameters, "teamId").toStdString())));
  }
  if (name == QLatin1String("GetMatchesInMaxSeries")) {
    const auto type = parameters.find("seriesType");
    if (type == parameters.end() || !type->is_number_integer()) {
      return BackendReply::error(400, QStringLiteral("seriesType must be a number"));
    }
    const Json owner = textOf(parameters, "ownerId").toStdString();
    Json list = Json::array();
    for (const Json& match : store_.all(QStringLiteral("MatchItem"))) {
      if (isDeleted(match)) continue;
      const auto home = match.find("teamHomeId");
      const auto away = match.find("teamAwayId");
      if ((home != match.end() && *home == owner) || (away != match.end() && *away == owner)) {
        list.push_back(match);
      }
    }
    return BackendReply::json(results(list));
  }
  if (name == QLatin1String("MoveMatchToAnotherTournamentStage")) {
    const QString id = textOf(parameters, "matchId");
    auto match = store_.find(QStringLiteral("MatchItem"), id);
    if (!match || isDeleted(*match)) {
      return BackendReply::json(results(Json::array({"Match not found"})));
    }
    (*match)["tournamentStageId"] = textOf(parameters, "tournamentStageId").toStdString();
    (*match)["tournamentGroupId"] = textOf(parameters, "tournamentGroupId").toStdString();
    store_.put(QStringLiteral("MatchItem"), id, *match);
    return BackendReply::json(results(Json::array()));
  }
  if (name == QLatin1String("ConvertTextToMatchEventsGPT")) {
    // One goal event per line that starts with its minute ("12 goal").
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d{1,3})\\b"));
    Json list = Json::array();
    const QString matchId = textOf(parameters, "matchId");
    for (const QString& text : textOf(parameters, "protocolText").split(QLatin1Char('\n'))) {
      const QRegularExpressionMatch found = line.match(text);
      if (!found.hasMatch()) continue;
      list.push_back({{"id", zym::Guid::newGuid().toStdString()},
                      {"matchId", matchId.toStdString()},
                      {"eventType", 3},
                      {"minute", found.captured(1).toInt()},
                      {"comment", text.trimmed().toStdString()}});
    }
    return BackendReply::json(results(list));
  }
  if (name == QLatin1String("GetNewScreenId")) {
    return BackendReply::json(
        results(Json::array({QStringLiteral("screen-%1").arg(++screenCounter_).toStdString()})));
  }
  if (name == QLatin1String("GetSSESessionId")) {
    QString id = textOf(parameters, "id");
    if (id.isEmpty()) id = QStringLiteral("screen-%1").arg(++screenCounter_);
    return BackendReply::json(results(Json::array({id.toStdString()})));
  }
  if (name == QLatin1String("UnsetPreliminaryMatches")) {
    const Json organizer = textOf(parameters, "orgId").toStdString();
    int published = 0;
    for (Json match : store_.all(QStringLiteral("MatchItem"))) {
      const auto preliminary = match.find("isPreliminary");
      if (isDeleted(match) || preliminary == match.end() || *preliminary != true) continue;
      // The organiser of the match is the organiser of its tournament.
      const auto tournament =
          store_.find(QStringLiteral("Tournament"), textOf(match, "tournamentId"));
      if (!tournament) continue;
      const auto owner = tournament->find("organizerId");
      if (owner == tournament->end() || *owner != organizer) continue;
      match["isPreliminary"] = false;
      store_.put(QStringLiteral("MatchItem"), textOf(match, "id"), match);
      ++published;
    }
    if (published == 0) return BackendReply::json(results(Json::array()));
    return BackendReply::json(results(Json::array({published})));
  }
  if (name == QLatin1String("GetSocialVideoFeed")) {
    const QString page = textOf(parameters, "page");
    bool ok = false;
    const int number = page.toInt(&ok);
    if (!ok || number < 0) return BackendReply::error(400, QStringLiteral("page must be digits"));
    Json list = Json::array();
    std::vector<Json> feed = store_.all(QStringLiteral("SocialFeed"));
    feed.erase(std::remove_if(feed.begin(), feed.end(), isDeleted), feed.end());
    const std::size_t from = static_cast<std::size_t>(number) * kVideoFeedPageSize;
    for (std::size_t i = from; i < feed.size() && i < from + kVideoFeedPageSize; ++i) {
      list.push_back(feed[i]);
    }
    return BackendReply::json(results(list));
  }
  if (name == QLatin1String("MarkAllNotificationsAsRead")) {
    return BackendReply::json(results(Json::array({true})));
  }
  if (name == QLatin1String("GetGeocoding")) {
    const QString latitude = textOf(parameters, "latitude");
    const QString longitude = textOf(parameters, "longitude");
    bool latOk = false;
    bool lonOk = false;
    const double lat = latitude.toDouble(&latOk);
    const double lon = longitude.toDouble(&lonOk);
    if (!latOk || !lonOk) {
      return BackendReply::error(400, QStringLiteral("latitude and longitude must be numbers"));
    }
    return BackendReply::json(results(Json::array({{{"id", zym::Guid::newGuid().toStdString()},
                                                    {"latitude", lat},
                                                    {"longitude", lon},
                                                    {"country", "Local"},
                                                    {"countryCode", "LC"}}})));
  }
  if (name == QLatin1String("GetWebSocketEndpoint")) {
    if (webSocketEndpoint_.isEmpty()) return BackendReply::json(results(Json::array()));
    return BackendReply::json(results(Json::array({webSocketEndpoint_.toStdString()})));
  }
  if (name == QLatin1String("IP2Location")) {
    return BackendReply::json(results(Json::array({countryCode_.toStdString()})));
  }
  if (name == QLatin1String("CancelPayment")) {
    return BackendReply::json(
        results(Json::array({{{"id", zym::Guid::newGuid().toStdString()},
                              {"orderId", textOf(parameters, "orderId").toStdString()},
                              {"errorCode", ""},
                              {"errorMessage", ""}}})));
  }
  if (name == QLatin1String("ClientRuntimeSettings")) {
    if (runtimeSettings_.is_null()) return BackendReply::json(results(Json::array()));
    return BackendReply::json(results(Json::array({runtimeSettings_})));
  }
  return BackendReply::error(404, QStringLiteral("No server function %1").arg(name));
}

}  // namespace backend
