#pragma once

#include "model/generated/tournament_stage_generated.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace model {

class TournamentStage final : public TournamentStageGenerated {
 public:
  ~TournamentStage() override;

  // -- Stage rules and format --
  [[nodiscard]] QStringList searchFieldList() const override;
  // A stage named cross-pool in any spelling, Cyrillic look-alike letters included.
  [[nodiscard]] bool isCrossPool() const;
  // Lower case, Cyrillic look-alikes to Latin, without white space and "-".
  [[nodiscard]] static QString normalizeCrossPool(const QString& text);
  // Players per team of the stage's game format.
  [[nodiscard]] std::int64_t matchFormat() const;
  // The stage has rules of its own whose points differ from its tournament's.
  [[nodiscard]] bool pointsDifferFromTournament() const;
};

}  // namespace model
