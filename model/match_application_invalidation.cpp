#include "model/match_application_invalidation.h"

#include "model/id_text.h"

#include <nlohmann/json.hpp>

namespace model {
namespace {

QString textAt(const nlohmann::ordered_json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end() || !found->is_string()) return {};
  return QString::fromStdString(found->get<std::string>());
}

bool names(const QString& id) { return !id.isEmpty() && id != kEmptyGuid; }

}  // namespace

std::optional<MatchApplicationInvalidation> MatchApplicationInvalidation::fromJson(
    const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  MatchApplicationInvalidation out{textAt(json, "id"), textAt(json, "matchId"),
                                   textAt(json, "teamId"), textAt(json, "tournamentTeamId")};
  if (!names(out.id) || !names(out.matchId)) return std::nullopt;
  return out;
}

QString MatchApplicationInvalidation::teamKey() const {
  if (names(tournamentTeamId)) return QStringLiteral("tt:") + tournamentTeamId;
  return QStringLiteral("t:") + teamId;
}

bool MatchApplicationInvalidation::hasTeam() const {
  return names(tournamentTeamId) || names(teamId);
}

}  // namespace model
