#pragma once

#include "platform/datetime/date_time.h"

#include <QString>

#include <optional>

namespace zym {

struct ZymTimeAgoOptions {
  bool allowFromNow = false;
  QString locale = QStringLiteral("ru");
  bool shortForm = false;
  // The moment to measure from; the current time when unset (tests pin it).
  std::optional<datetime::DateTime> clock;
};

class ZymDateFormat final {
 public:
  // Empty text for an empty date; otherwise the date in the pattern (Qt date-format
  // letters; the options' default "dd.MM.yy" when empty) for the language.
  [[nodiscard]] static QString dateFormat(const datetime::DateTime& date,
                                          const QString& languageCode = {},
                                          const QString& format = {});

  // "5 minutes ago", "через 2 часа"...: English, Russian, Malay and Thai message sets, each
  // with a short form; other locales read in English.
  [[nodiscard]] static QString timeAgo(const datetime::DateTime& date,
                                       const ZymTimeAgoOptions& options = {});
};

}  // namespace zym
