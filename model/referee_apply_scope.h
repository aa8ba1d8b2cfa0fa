#pragma once

#include "platform/datetime/date_time.h"

#include <QSet>
#include <QString>

namespace model {

class MatchItem;

// The matches an organiser's bulk referee assignment applies to: the organiser's matches
// dated within the period (bounds included), limited to some tournaments when any are given.
class RefereeApplyScope final {
 public:
  // Throws runtime::ArgumentError "Invalid referee scope" without an organiser, with a last
  // moment before the first, or with a tournament id that names no record.
  RefereeApplyScope(const datetime::DateTime& first, const datetime::DateTime& last,
                    const QString& organizerId, QSet<QString> tournamentIds = {});

  [[nodiscard]] bool includes(const MatchItem& match) const;

  [[nodiscard]] const QString& organizerId() const { return organizerId_; }
  [[nodiscard]] const datetime::DateTime& first() const { return first_; }
  [[nodiscard]] const datetime::DateTime& last() const { return last_; }
  [[nodiscard]] const QSet<QString>& tournamentIds() const { return tournamentIds_; }

 private:
  datetime::DateTime first_;
  datetime::DateTime last_;
  QString organizerId_;
  QSet<QString> tournamentIds_;
};

}  // namespace model
