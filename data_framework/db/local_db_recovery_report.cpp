#include "data_framework/db/local_db_recovery_report.h"

namespace zym {

QString LocalDbRecoveryReport::text() const {
  if (kind == Kind::notOpened) {
    return QStringLiteral(
               "local store: collection %1 did not open (%2); its records are not "
               "available in this run and stay in its file, to be carried back at "
               "a later start")
        .arg(collection, reason);
  }
  QString lost;
  if (recordsLost == 0 && moreMayBeLost) {
    lost = QStringLiteral("an unknown number of records could not be read");
  } else {
    lost = QStringLiteral("%1%2 record(s) could not be read")
               .arg(moreMayBeLost ? QStringLiteral("at least ") : QString())
               .arg(recordsLost);
  }
  const QString kept = keptAs.isEmpty()
                           ? QStringLiteral("the damaged file could not be moved aside")
                           : QStringLiteral("the damaged file is kept as %1").arg(keptAs);
  return QStringLiteral(
             "local store: collection %1 is damaged (%2); %3 record(s) carried "
             "into %4, %5; %6")
      .arg(collection, reason)
      .arg(recordsCarried)
      .arg(carriedInto, lost, kept);
}

}  // namespace zym
