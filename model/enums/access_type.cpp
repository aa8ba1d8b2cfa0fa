#include "model/enums/access_type.h"

#include <algorithm>

namespace model {

namespace {

constexpr enum_localization::EnumNames kTitles[] = {
    {"Access granted", "Akses diberikan", "Доступ разрешен", "การเข้าถึงที่ได้รับ"},
    {"Warning", "Amaran", "Предупреждение", "คำเตือน"},
    {"Access denied", "Akses ditolak", "Доступ запрещен", "การเข้าถึงถูกปฏิเสธ"},
};

}  // namespace

AccessType accessTypeForStatus(int status) {
  if (status <= 0) return AccessType::granted;
  if (status == 1) return AccessType::warning;
  return AccessType::denied;
}

AccessType accessTypeForStatuses(int applicationStatus, int documentsStatus) {
  const int worst = std::max(level(accessTypeForStatus(applicationStatus)),
                             level(accessTypeForStatus(documentsStatus)));
  for (const AccessType type : members<AccessType>()) {
    if (level(type) == worst) return type;
  }
  return AccessType::denied;
}

int level(AccessType type) { return indexOf(type); }

QString icon(AccessType type) {
  switch (type) {
    case AccessType::granted:
      return QStringLiteral("check_circle");
    case AccessType::warning:
      return QStringLiteral("warning");
    case AccessType::denied:
      return QStringLiteral("block");
  }
  return {};
}

QString title(AccessType type, enum_localization::EnumLanguage language) {
  return enum_localization::nameOf(kTitles[indexOf(type)], language);
}

QString title(AccessType type) { return title(type, enum_localization::enumTran()); }

AccessColorRole color(AccessType type) {
  switch (type) {
    case AccessType::granted:
      return AccessColorRole::success;
    case AccessType::warning:
      return AccessColorRole::warning;
    case AccessType::denied:
      return AccessColorRole::error;
  }
  return AccessColorRole::error;
}

AccessTextShade textColor(AccessType type) {
  return type == AccessType::warning ? AccessTextShade::c0 : AccessTextShade::c100;
}

}  // namespace model
