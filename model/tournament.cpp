#include "model/tournament.h"

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/requests/zym_data_request.h"
#include "model/id_text.h"
#include "model/page_settings_item.h"
#include "model/record_rights.h"
#include "model/season_item.h"
#include "model/tournament_display_name.h"
#include "model/tournament_team.h"

namespace model {

Tournament::~Tournament() = default;

QStringList Tournament::searchFieldList() const {
  return {QStringLiteral("name"), QStringLiteral("shortName")};
}

QString Tournament::displaySeason() const {
  // A set but uncached season reads as an empty record, whose name is "".
  return season()->name();
}

QString Tournament::displayName() const {
  return formatTournamentDisplayName(name(), displaySeason());
}

QString Tournament::autoName() const { return shortName().isEmpty() ? name() : shortName(); }

QString Tournament::displayAutoName() const {
  return formatTournamentDisplayName(autoName(), displaySeason());
}

QString Tournament::toString() const { return displayName(); }

std::shared_ptr<PageSettingsItem> Tournament::effectivePageSettings() const {
  auto own = pageSettings();
  if (!own->isEmpty()) return own;
  const auto main = mainTournament();
  if (!main->isEmpty()) return main->pageSettings();
  return own;
}

bool Tournament::hideRostersDuringRegistrationEffective() const {
  const auto main = mainTournament();
  return main->isEmpty() ? hideRostersDuringRegistration() : main->hideRostersDuringRegistration();
}

QCoro::Task<bool> Tournament::hideRostersDuringRegistrationEffectiveAsync() const {
  if (!holdsId(mainTournamentId())) co_return hideRostersDuringRegistration();
  std::shared_ptr<Tournament> main = mainTournament();
  if (main->isEmpty()) main = co_await mainTournamentAsync();
  if (main && !main->isEmpty()) co_return main->hideRostersDuringRegistration();
  co_return hideRostersDuringRegistration();
}

QCoro::Task<std::int64_t> Tournament::getTeamsCount() const {
  zym::ZymDataRequestParams params;
  params.setCount(0);
  params.compare().add(QStringLiteral("tournamentId"), id());
  zym::ZymDataRequest request = zym::ZymDataRequest::of<TournamentTeam>();
  co_await request.requestItems(std::move(params));
  co_return request.totalCount().value_or(0);
}

void Tournament::applyServerNewDefaults() { setEnableAutoTeamMovementRules(true); }

ObjRightsTable Tournament::rights() const { return rightsOf(*this); }

QCoro::Task<> Tournament::refreshRights() { return refreshRightsOf(weak_from_this().lock()); }

}  // namespace model
