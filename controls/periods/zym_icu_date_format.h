#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

namespace zym {

// The date in the language's CLDR form for an LDML skeleton ("yMd", "yQQQ", "jm"...), in
// the local zone. The Gregorian calendar is forced, so Thai shows Christian-era years like
// every other language.
[[nodiscard]] QString formatDateSkeleton(const datetime::DateTime& date, const QString& skeleton,
                                         const QString& languageCode);

}  // namespace zym
