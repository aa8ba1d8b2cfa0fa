#pragma once

#include "model/enums/client_enums.h"
#include "model/enums/enum_localization.h"

#include <QString>

namespace model {

// The colour role of an access check's background; the shared control options map it to
// their success, warning and error colours.
enum class AccessColorRole { success, warning, error };
// The shade of the base colour the title is written in: c0 (black) or c100 (white).
enum class AccessTextShade { c0, c100 };

// The member a status of the check stands for: 0 granted, 1 warning, anything higher denied.
[[nodiscard]] AccessType accessTypeForStatus(int status);
// What the check shows for the application's and the documents' statuses: the first member,
// in index order, whose level equals the higher of the two members' levels.
[[nodiscard]] AccessType accessTypeForStatuses(int applicationStatus, int documentsStatus);

// Severity of a member: granted 0, warning 1, denied 2.
[[nodiscard]] int level(AccessType type);
// Name of the icon shown large above the title.
[[nodiscard]] QString icon(AccessType type);
// The title in the current language, or in a given one.
[[nodiscard]] QString title(AccessType type);
[[nodiscard]] QString title(AccessType type, enum_localization::EnumLanguage language);
[[nodiscard]] AccessColorRole color(AccessType type);
[[nodiscard]] AccessTextShade textColor(AccessType type);

}  // namespace model
