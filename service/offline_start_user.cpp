// The offline-start record and the signed-in user's record, read and written by field name
// so that this layer stays below the record declarations.
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"
#include "data_framework/records/zym_enum.h"
#include "service/offline_start.h"

namespace service {
namespace {

const QString kNoId = QStringLiteral("00000000-0000-0000-0000-000000000000");

bool isId(const QString& id) { return !id.isEmpty() && id != kNoId; }

QString text(const zym::ZymDataItem& item, const QString& field) {
  if (!item.findField(field)) return {};
  return item.getFieldValue(field).toText();
}

bool flag(const zym::ZymDataItem& item, const QString& field) {
  if (!item.findField(field)) return false;
  return item.getFieldValue(field).toBool();
}

}  // namespace

int offlineStartUserTypeValue(const zym::ZymDataItem& user) {
  if (!user.findField(QStringLiteral("userType"))) return 0;
  const zym::ZymValue value = user.getFieldValue(QStringLiteral("userType"));
  if (const auto record = value.record()) {
    if (const auto* enumValue = dynamic_cast<const zym::ZymEnum*>(record.get())) {
      return static_cast<int>(enumValue->value());
    }
  }
  if (const auto* number = value.intIf()) return static_cast<int>(*number);
  bool ok = false;
  const int parsed = value.toText().trimmed().toInt(&ok);
  return ok ? parsed : 0;
}

bool offlineStartEligibleUser(const std::shared_ptr<zym::ZymDataItem>& user,
                              const DashboardGate& dashboardEnabledFor) {
  if (!user || user->isEmpty()) return false;
  if (!dashboardEnabledFor || !dashboardEnabledFor(*user)) return false;
  const int type = offlineStartUserTypeValue(*user);
  const bool hasEmail = !text(*user, QStringLiteral("email")).isEmpty();
  if (type == 4 || type == 6) return hasEmail;
  return hasEmail && (flag(*user, QStringLiteral("skipWelcome")) ||
                      isId(text(*user, QStringLiteral("currentTeamId"))));
}

OfflineStartRecord OfflineStartRecord::fromUser(const zym::ZymDataItem& user,
                                                std::chrono::milliseconds savedAt,
                                                const QString& token) {
  OfflineStartRecord r;
  r.userId = text(user, QStringLiteral("id"));
  r.tokenFingerprint = offlineStartTokenFingerprint(token);
  r.userType = offlineStartUserTypeValue(user);
  r.currentPlayerId = text(user, QStringLiteral("currentPlayerId"));
  r.currentTeamId = text(user, QStringLiteral("currentTeamId"));
  r.organizerId = text(user, QStringLiteral("organizerId"));
  if (user.findField(QStringLiteral("playerProfiles"))) {
    if (const auto rows = user.getFieldValue(QStringLiteral("playerProfiles")).recordList()) {
      for (const auto& row : *rows) {
        if (row) r.playerProfileIds << text(*row, QStringLiteral("playerId"));
      }
    }
  }
  r.hasEmail = !text(user, QStringLiteral("email")).isEmpty();
  r.skipWelcome = flag(user, QStringLiteral("skipWelcome"));
  r.canEditBanners = flag(user, QStringLiteral("canEditBanners"));
  if (user.findField(QStringLiteral("languageId"))) {
    r.languageCode =
        user.getFieldValueByFullPath(QStringLiteral("languageId.languageCode")).toText();
  }
  r.savedAt = savedAt.count();
  return r;
}

std::shared_ptr<zym::ZymDataItem> OfflineStartRecord::toUserItem() const {
  auto& client = zym::ZymDataClient::client();
  const auto user = client.getNewObjectByTypeName(QStringLiteral("UserItem"));
  if (!user) return nullptr;
  user->setFieldValue(QStringLiteral("id"), userId);
  user->setFieldValue(QStringLiteral("userType"), static_cast<std::int64_t>(userType));
  user->setFieldValue(QStringLiteral("currentPlayerId"), currentPlayerId);
  user->setFieldValue(QStringLiteral("currentTeamId"), currentTeamId);
  user->setFieldValue(QStringLiteral("organizerId"), organizerId);
  user->setFieldValue(QStringLiteral("skipWelcome"), skipWelcome);
  user->setFieldValue(QStringLiteral("canEditBanners"), canEditBanners);
  zym::ZymDataTableView profiles(*user, QStringLiteral("playerProfiles"));
  for (const QString& playerId : playerProfileIds) {
    const auto row = client.getNewObject(profiles.rowType());
    if (!row) continue;
    row->newRecord();  // a new GUID, state create, into the cache
    row->setFieldValue(QStringLiteral("playerId"), playerId);
    profiles.addRow(row);
  }
  return user;
}

}  // namespace service
