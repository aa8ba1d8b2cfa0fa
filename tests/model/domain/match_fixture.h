#pragma once

#include "data_framework/records/zym_data_client.h"
#include "model/enums/enum_localization.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/model_services.h"
#include "model/rule_set_item.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/tournament_stage.h"
#include "model/tournament_team.h"
#include "tests/model/generated/registered_model.h"

#include <memory>

namespace modeltest {

// Matches built in memory over a registry holding every type, with English names and no
// controller hooks installed.
class MatchFixture : public RegisteredModel {
 protected:
  MatchFixture() {
    enum_localization::setLocalizationSource(
        {[] { return std::optional(enum_localization::EnumLanguage::english); }, {}});
  }
  ~MatchFixture() override { enum_localization::setLocalizationSource({}); }

  template <class T>
  static std::shared_ptr<T> cached(const QString& id) {
    auto record = std::make_shared<T>();
    record->setId(id);
    return std::static_pointer_cast<T>(client().addItemToCache(record));
  }

  static std::shared_ptr<model::TeamItem> team(const QString& id, const QString& name) {
    auto record = cached<model::TeamItem>(id);
    record->setName(name);
    return record;
  }

  static std::shared_ptr<model::TournamentTeam> participant(const QString& id,
                                                            const QString& teamId) {
    auto record = cached<model::TournamentTeam>(id);
    record->setTeamId(teamId);
    return record;
  }

  // A stage with its rules (0 group stage, 1 play-off).
  static std::shared_ptr<model::TournamentStage> stage(const QString& id, const QString& name,
                                                       int rules, int winnerPlace = 1) {
    auto record = cached<model::TournamentStage>(id);
    record->setName(name);
    record->setFieldValue(QStringLiteral("tournamentRules"), rules);
    record->setWinnerPlace(winnerPlace);
    return record;
  }

  static std::shared_ptr<model::MatchItem> match(const QString& id = QStringLiteral("m1")) {
    auto record = std::make_shared<model::MatchItem>();
    record->setId(id);
    return record;
  }

  static std::shared_ptr<model::MatchEvent> event(int type) {
    auto record = std::make_shared<model::MatchEvent>();
    record->setId(QStringLiteral("e-") + QString::number(++eventCounter_));
    record->setFieldValue(QStringLiteral("eventType"), type);
    return record;
  }

  static std::shared_ptr<model::RuleSetItem> rules(const QString& id, int periods, int duration,
                                                   int extraCount = 0, int extraDuration = 0) {
    auto record = cached<model::RuleSetItem>(id);
    record->setTotalPeriods(periods);
    record->setPeriodDuration(duration);
    record->setExtraTimeCount(extraCount);
    record->setExtraTimeDuration(extraDuration);
    return record;
  }

 private:
  static inline int eventCounter_ = 0;
};

}  // namespace modeltest
