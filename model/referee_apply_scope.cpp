#include "model/referee_apply_scope.h"

#include "model/id_text.h"
#include "model/match_item.h"
#include "model/tournament.h"
#include "platform/runtime/errors.h"

namespace model {

RefereeApplyScope::RefereeApplyScope(const datetime::DateTime& first,
                                     const datetime::DateTime& last, const QString& organizerId,
                                     QSet<QString> tournamentIds)
    : first_(first),
      last_(last),
      organizerId_(organizerId),
      tournamentIds_(std::move(tournamentIds)) {
  bool valid = holdsId(organizerId_) && !last_.isBefore(first_);
  for (const QString& id : tournamentIds_) valid = valid && holdsId(id);
  if (!valid) throw runtime::ArgumentError(QStringLiteral("Invalid referee scope"));
}

bool RefereeApplyScope::includes(const MatchItem& match) const {
  if (!holdsId(match.id())) return false;
  const datetime::DateTime date = match.date();
  if (date.isBefore(first_) || date.isAfter(last_)) return false;
  if (match.tournament()->organizerId() != organizerId_) return false;
  return tournamentIds_.isEmpty() || tournamentIds_.contains(match.tournamentId());
}

}  // namespace model
