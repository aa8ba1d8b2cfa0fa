#include "model/player_item.h"

#include "data_framework/query/zym_data_request_params.h"
#include "model/achievement_item.h"
#include "model/id_text.h"
#include "model/match_best_player_item.h"
#include "model/model_services.h"
#include "model/name_spaces.h"
#include "model/record_rights.h"
#include "model/tournament_best_player_item.h"
#include "model/user_item.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace model {
PlayerItem::PlayerItem() = default;
PlayerItem::~PlayerItem() = default;

nlohmann::ordered_json PlayerItem::toJson(const QStringList& excludeFields) const {
  // Records live in the cache as mutable objects; the saved names are the normalised ones.
  const_cast<PlayerItem&>(*this).normalizeNameParts();
  return PlayerItemGenerated::toJson(excludeFields);
}

QStringList PlayerItem::searchFieldList() const {
  return {QStringLiteral("firstName"), QStringLiteral("lastName")};
}

void PlayerItem::normalizeNameParts() {
  normalizeNameFields(*this, {QStringLiteral("firstName"), QStringLiteral("lastName"),
                              QStringLiteral("secondName")});
}

QString PlayerItem::autoMainId() const { return mainPlayerId().isEmpty() ? id() : mainPlayerId(); }

QString PlayerItem::fullName() const {
  return lastName() + QLatin1Char(' ') + firstName() + QLatin1Char(' ') + secondName();
}

QString PlayerItem::toString() const {
  QString out;
  if (tShirtNumber() != 0) out = QStringLiteral("(%1) ").arg(tShirtNumber());
  return out + lastName() + QLatin1Char(' ') + firstName();
}

QString PlayerItem::contactPhone() const { return pendingMatch() ? phone() : user()->phone(); }

QString PlayerItem::contactEmail() const { return pendingMatch() ? QString() : user()->email(); }

std::vector<zym::ZymDataItemPtr> PlayerItem::allAchievements() const {
  std::vector<zym::ZymDataItemPtr> out(achievements.begin(), achievements.end());
  out.insert(out.end(), matchBestPlayers.begin(), matchBestPlayers.end());
  out.insert(out.end(), tournamentBestPlayers.begin(), tournamentBestPlayers.end());
  return out;
}

QCoro::Task<> PlayerItem::refreshAchievements(std::function<void()> notify) {
  if (isEmpty()) co_return;
  const auto loader = ModelServices::current().loadAllAchievements;
  if (!loader) co_return;
  auto self = std::static_pointer_cast<PlayerItem>(shared_from_this());
  std::vector<std::shared_ptr<PlayerItem>> cards{self};
  const auto main = mainPlayer();
  if (!main->isEmpty()) {
    cards.push_back(main);
  } else {
    zym::ZymDataRequestParams linked;
    linked.compare().add(QStringLiteral("mainPlayerId"), id());
    for (auto& card : co_await zym::ZymDataItem::select<PlayerItem>(std::move(linked))) {
      cards.push_back(std::move(card));
    }
  }
  const PlayerAchievements found = co_await loader(cards);
  for (PlayerItem* target : {self.get(), main->isEmpty() ? nullptr : main.get()}) {
    if (!target) continue;
    target->achievements = found.achievements;
    target->matchBestPlayers = found.matchBestPlayers;
    target->tournamentBestPlayers = found.tournamentBestPlayers;
  }
  if (notify) notify();
}

ObjRightsTable PlayerItem::rights() const { return rightsOf(*this); }

QCoro::Task<> PlayerItem::refreshRights() { return refreshRightsOf(weak_from_this().lock()); }

}  // namespace model
