// Small model helpers: names and record members of users, coaches, referees, clubs, cities,
// stadiums, tags, friends, imported players, palettes and notifications.

#include "model/small_model_helpers.h"

#include "data_framework/query/zym_data_request_params.h"
#include "model/city_item.h"
#include "model/club_item.h"
#include "model/coach_item.h"
#include "model/employee_position.h"
#include "model/enums/e_access_rights.h"
#include "model/enums/e_social_attachment_media_type.h"
#include "model/exchange_player_item.h"
#include "model/file_item.h"
#include "model/friend_item.h"
#include "model/id_text.h"
#include "model/model_services.h"
#include "model/name_spaces.h"
#include "model/notification_item.h"
#include "model/palette_item.h"
#include "model/palette_item_color_table.h"
#include "model/referee_item.h"
#include "model/stadium_item.h"
#include "model/tag_item.h"
#include "model/user_item.h"

#include <algorithm>

namespace model {

namespace {

const QStringList kUserNameFields{QStringLiteral("firstName"), QStringLiteral("lastName"),
                                  QStringLiteral("middleName")};
const QStringList kCoachNameFields{QStringLiteral("firstName"), QStringLiteral("lastName"),
                                   QStringLiteral("secondName")};

// Whether the registered rights controller's cache grants `write` on the item.
bool writeGranted(const zym::ZymDataItem& item) {
  const auto& hasRight = ModelServices::current().hasRight;
  const auto write = EAccessRights::write();
  return hasRight && write && hasRight(item, *write);
}

}  // namespace

DeleteConfirmationOutcome deleteConfirmationOutcome(bool deleted,
                                                    const std::optional<QString>& refusalMessage) {
  if (refusalMessage && !refusalMessage->trimmed().isEmpty()) {
    return DeleteConfirmationOutcome::refused;
  }
  return deleted ? DeleteConfirmationOutcome::deleted : DeleteConfirmationOutcome::failed;
}

QString toString(TextFormFieldType type) {
  return type == TextFormFieldType::outlineInputBorder
             ? QStringLiteral("TextFormFieldType.outlineInputBorder")
             : QStringLiteral("TextFormFieldType.underlineInputBorder");
}

SocialPostMediaDraft SocialPostMediaDraft::image(std::optional<QString> rowId,
                                                 std::shared_ptr<FileItem> file, int sortOrder,
                                                 int width, int height) {
  SocialPostMediaDraft draft;
  draft.rowId = std::move(rowId);
  draft.file = std::move(file);
  draft.sortOrder = sortOrder;
  draft.width = width;
  draft.height = height;
  draft.mediaType = ESocialAttachmentMediaType::image();
  return draft;
}

SocialPostMediaDraft SocialPostMediaDraft::video(std::optional<QString> rowId,
                                                 std::shared_ptr<FileItem> file, int sortOrder,
                                                 int width, int height, int durationMs,
                                                 std::optional<bool> isVertical) {
  SocialPostMediaDraft draft = image(std::move(rowId), std::move(file), sortOrder, width, height);
  draft.durationMs = durationMs;
  draft.isVertical = isVertical;
  draft.mediaType = ESocialAttachmentMediaType::video();
  return draft;
}

SocialPostMediaDraft SocialPostMediaDraft::externalVideo(std::optional<QString> rowId,
                                                         QString externalUrl, int sortOrder) {
  SocialPostMediaDraft draft;
  draft.rowId = std::move(rowId);
  draft.file = std::make_shared<FileItem>();
  draft.sortOrder = sortOrder;
  draft.mediaType = ESocialAttachmentMediaType::video();
  draft.externalUrl = std::move(externalUrl);
  return draft;
}

// ---- Users, coaches, referees ----

QString UserItem::fullName() const {
  return joinNameParts({lastName(), firstName(), middleName()});
}

QString UserItem::userName() const {
  const QString name = fullName();
  if (!name.isEmpty()) return name;
  if (!nickname().isEmpty()) return nickname();
  return email();
}

QString UserItem::phoneNumber() const { return phoneRegionCode() + QLatin1Char(' ') + phone(); }

void UserItem::normalizeNameParts() { normalizeNameFields(*this, kUserNameFields); }

nlohmann::ordered_json UserItem::toJson(const QStringList& excludeFields) const {
  // Records live in the cache as mutable objects; the saved names are the normalised ones.
  const_cast<UserItem&>(*this).normalizeNameParts();
  return UserItemGenerated::toJson(excludeFields);
}

nlohmann::ordered_json CoachItem::toJson(const QStringList& excludeFields) const {
  normalizeNameFields(const_cast<CoachItem&>(*this), kCoachNameFields);
  return CoachItemGenerated::toJson(excludeFields);
}

bool CoachItem::canEditPhoto() const {
  // The card's author may always edit it.
  const auto& currentUser = ModelServices::current().currentUser;
  if (const std::shared_ptr<UserItem> user = currentUser ? currentUser() : nullptr) {
    if (holdsId(user->id()) && user->id() == userId()) return true;
  }
  return writeGranted(*this);
}

QString RefereeItem::fullName() const {
  return lastName() + QLatin1Char(' ') + firstName() + QLatin1Char(' ') + secondName();
}

bool RefereeItem::canEditPhoto() const { return writeGranted(*this); }

QCoro::Task<> RefereeItem::refreshRights() {
  const auto refresh = ModelServices::current().refreshRights;
  if (!refresh) co_return;
  co_await refresh(shared_from_this());
}

// ---- Other records ----

QStringList ClubItem::searchFieldList() const { return {QStringLiteral("name")}; }

QStringList FriendItem::searchFieldList() const {
  return {QStringLiteral("friendId.firstName"), QStringLiteral("friendId.lastName"),
          QStringLiteral("friendId.middleName"), QStringLiteral("friendId.email")};
}

QStringList StadiumItem::searchFieldList() const {
  return {QStringLiteral("address"), QStringLiteral("cityId"), QStringLiteral("name")};
}

QStringList TagItem::searchFieldList() const {
  return {QStringLiteral("name"), QStringLiteral("ownerId")};
}

QCoro::Task<> StadiumItem::refreshReferents(QStringList referenceFields) {
  // Named first: GCC 12 destroys a braced temporary inside co_await twice.
  zym::ZymGetByIdOptions options;
  options.loadReference = std::move(referenceFields);
  co_await getById(std::move(options));
}

namespace {

bool exchangeNamesMixedUp() {
  const auto& mixedUp = ModelServices::current().exchangeNamesMixedUp;
  return mixedUp && mixedUp();
}

}  // namespace

QString ExchangePlayerItem::firstName() const {
  return exchangeNamesMixedUp() ? ExchangePlayerItemGenerated::lastName()
                                : ExchangePlayerItemGenerated::firstName();
}

QString ExchangePlayerItem::lastName() const {
  return exchangeNamesMixedUp() ? ExchangePlayerItemGenerated::firstName()
                                : ExchangePlayerItemGenerated::lastName();
}

QString EmployeePosition::toString() const {
  const auto& nameOf = ModelServices::current().employeePositionName;
  return nameOf ? nameOf(*this) : name();
}

std::shared_ptr<PaletteItem> PaletteItem::cloneForOwner(const zym::ZymDataItemPtr& theme) const {
  auto copy = cloneAs<PaletteItem>(true);
  if (copy) copy->setPaletteObject(theme);
  return copy;
}

std::vector<std::shared_ptr<PaletteItemColorTable>> PaletteItemColorTable::sortedByOrder(
    std::vector<std::shared_ptr<PaletteItemColorTable>> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a->orderNumber() < b->orderNumber();
  });
  return rows;
}

QCoro::Task<> NotificationItem::markAsRead() {
  if (isRead()) co_return;
  const ModelServices services = ModelServices::current();
  if (!services.markAllNotificationsAsRead) co_return;
  zym::ZymDataRequestParams filter;
  filter.compare().add(QStringLiteral("id"), id());
  co_await services.markAllNotificationsAsRead(std::move(filter));
  setIsRead(true);
  if (services.refreshNotificationCounts) co_await services.refreshNotificationCounts();
}

}  // namespace model
