#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace model {

// A live notice that a match application changed, pushed instead of the record itself.
struct MatchApplicationInvalidation {
  QString id;
  QString matchId;
  QString teamId;
  QString tournamentTeamId;

  // None when the notice names no application or no match.
  [[nodiscard]] static std::optional<MatchApplicationInvalidation> fromJson(
      const nlohmann::ordered_json& json);
  // "tt:<tournament team>" when it names one, else "t:<team>": the side to refresh.
  [[nodiscard]] QString teamKey() const;
  [[nodiscard]] bool hasTeam() const;
};

}  // namespace model
