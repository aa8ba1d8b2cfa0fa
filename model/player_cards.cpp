#include "data_framework/query/zym_data_compare.h"
#include "data_framework/records/zym_data_client.h"
#include "model/id_text.h"
#include "model/player_card_kind.h"
#include "model/player_identity_rule.h"
#include "model/player_item.h"
#include "model/player_profile_identity.h"
#include "model/player_stats.h"

namespace model {
namespace {

bool isSet(const QString& reference) { return zym::zymReferenceIsSet(reference); }

QString referenceId(const QString& reference) { return idPart(reference).trimmed(); }

}  // namespace

bool isTeamCard(const PlayerItem& player) {
  return isSet(player.teamId()) || isSet(player.mainPlayerId());
}

std::int64_t effectiveShirtNumber(std::int64_t number) {
  if (number >= 0 && number <= 99) return number;
  return number % 100;  // C++ keeps the dividend's sign
}

bool playerCanBeIdentified(const QString& firstName, const QString& lastName,
                           std::int64_t shirtNumber) {
  return effectiveShirtNumber(shirtNumber) != 0 || !firstName.trimmed().isEmpty() ||
         !lastName.trimmed().isEmpty();
}

QString toString(MergePairProblem problem) {
  return problem == MergePairProblem::mainProfileNotLoaded
             ? QStringLiteral("MergePairProblem.mainProfileNotLoaded")
             : QStringLiteral("MergePairProblem.nothingToMerge");
}

bool isTeamPlayerCard(const PlayerItem& player) { return isSet(player.mainPlayerId()); }

QString mainProfileIdOf(const PlayerItem& player) {
  return isTeamPlayerCard(player) ? player.mainPlayerId() : player.id();
}

std::shared_ptr<PlayerItem> mainProfileOf(const std::shared_ptr<PlayerItem>& player) {
  if (!player) return nullptr;
  if (!isTeamPlayerCard(*player)) return player;
  return zym::ZymDataClient::client().getItemsFromCacheTyped<PlayerItem>(
      referenceId(player->mainPlayerId()));
}

void addCardLevelFilter(zym::ZymCompare& filter, const PlayerItem& player) {
  filter.add(QStringLiteral("teamId"),
             isSet(player.teamId()) ? referenceId(player.teamId()) : QString());
  if (isSet(player.mainPlayerId())) {
    filter.add(QStringLiteral("mainPlayerId"), QString(), zym::ZymComparisonOperator::NotEqual);
  } else {
    filter.add(QStringLiteral("mainPlayerId"), QString());
  }
}

std::variant<MergePair, MergePairProblem> resolveMergePair(
    const std::shared_ptr<PlayerItem>& current, const std::shared_ptr<PlayerItem>& other,
    bool teamCardMode) {
  if (!teamCardMode) return MergePair{other, current};
  const auto currentMain = mainProfileOf(current);
  const auto otherMain = mainProfileOf(other);
  if (!currentMain || !otherMain) return MergePairProblem::mainProfileNotLoaded;
  if (currentMain->id() != otherMain->id()) return MergePair{otherMain, currentMain};
  if (referenceId(current->teamId()) != referenceId(other->teamId())) {
    return MergePairProblem::nothingToMerge;
  }
  return MergePair{other, current};
}

std::shared_ptr<PlayerStats> playerStatsRowOf(const std::vector<std::shared_ptr<PlayerStats>>& rows,
                                              const PlayerItem& player) {
  const QString main = mainProfileIdOf(player);
  for (const auto& row : rows) {
    if (row && row->playerId() == main) return row;
  }
  return std::make_shared<PlayerStats>();
}

}  // namespace model
