#include "rights/access_request_policy.h"

#include "model/access_request.h"
#include "model/company_item.h"
#include "model/company_item_employee_table.h"
#include "model/enums/e_access_condition.h"
#include "model/enums/e_access_doc_type.h"
#include "model/enums/e_access_rights.h"
#include "model/enums/enum_localization.h"
#include "model/id_text.h"
#include "model/match_item.h"
#include "model/model_services.h"
#include "model/record_rights.h"
#include "model/tournament.h"
#include "model/user_item.h"

namespace access_request_policy {
namespace {

// Main events nest at most a few levels; a cycle in bad data must not hang the check.
constexpr int kMaxTournamentLevels = 8;

QString digits(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c.isDigit()) out.append(c);
  }
  return out;
}

QString mail(const QString& text) { return text.trimmed().toLower(); }

// The organiser of the tournament (or of the nearest main event that has one), when it is
// loaded together with its staff table.
std::shared_ptr<model::CompanyItem> organizerWithStaff(const model::Tournament& start) {
  const model::Tournament* tournament = &start;
  std::shared_ptr<model::Tournament> holder;
  for (int level = 0; tournament && level < kMaxTournamentLevels; ++level) {
    if (model::holdsId(tournament->organizerId())) {
      auto organizer =
          tournament->referentIfLoadedAs<model::CompanyItem>(QStringLiteral("organizerId"));
      if (!organizer || organizer->isEmpty() ||
          !organizer->isTableLoaded(QStringLiteral("employeeTable"))) {
        return nullptr;
      }
      return organizer;
    }
    if (!model::holdsId(tournament->mainTournamentId())) return nullptr;
    holder = tournament->referentIfLoadedAs<model::Tournament>(QStringLiteral("mainTournamentId"));
    tournament = holder.get();
  }
  return nullptr;
}

bool isStaffRowOf(const model::CompanyItemEmployeeTable& row, const model::UserItem& user) {
  if (row.isDisabled()) return false;
  if (model::holdsId(row.userId()) && row.userId() == user.id()) return true;
  const QString phone = digits(row.phone());
  if (!phone.isEmpty() && phone == digits(user.phone())) return true;
  const QString email = mail(row.email());
  return !email.isEmpty() && email == mail(user.email());
}

}  // namespace

bool canRequestAccess(const zym::ZymDataItem& object) {
  const auto* match = dynamic_cast<const model::MatchItem*>(&object);
  const auto* tournament = dynamic_cast<const model::Tournament*>(&object);
  if (!match && !tournament) return true;
  const auto& currentUser = model::ModelServices::current().currentUser;
  const std::shared_ptr<model::UserItem> user = currentUser ? currentUser() : nullptr;
  if (!user || user->isEmpty()) return false;
  if (user->isAdmin()) return true;
  std::shared_ptr<model::Tournament> matchTournament;
  if (match) {
    matchTournament = match->referentIfLoadedAs<model::Tournament>(QStringLiteral("tournamentId"));
  }
  const model::Tournament* subject = match ? matchTournament.get() : tournament;
  if (!subject || subject->isEmpty()) return false;
  const auto organizer = organizerWithStaff(*subject);
  if (!organizer) return false;
  for (const auto& row : organizer->employeeTable().rows()) {
    if (isStaffRowOf(*row, *user)) return true;
  }
  return false;
}

QString accessRequestRefusalText(const zym::ZymDataItem& object) {
  if (dynamic_cast<const model::MatchItem*>(&object)) {
    return enum_localization::nameOf({"Access to a match is granted by the tournament organizer",
                                      "Akses kepada perlawanan diberikan oleh penganjur kejohanan",
                                      "Доступ к матчу предоставляет организатор турнира",
                                      "สิทธิ์เข้าถึงแมตช์ได้รับจากผู้จัดการแข่งขัน"});
  }
  return enum_localization::nameOf({"Access to a tournament is granted by its organizer",
                                    "Akses kepada kejohanan diberikan oleh penganjurnya",
                                    "Доступ к турниру предоставляет его организатор",
                                    "สิทธิ์เข้าถึงทัวร์นาเมนต์ได้รับจากผู้จัดงาน"});
}

bool canGrantAccessToObject(const QString& currentUserId, bool hasWriteRight,
                            const QString& ownerUserId) {
  if (model::holdsId(currentUserId) && currentUserId == ownerUserId) return true;
  return hasWriteRight;
}

bool objectHasWriteRight(const zym::ZymDataItem& object) {
  return model::rightsOf(object).getRightFromType(*model::EAccessRights::write());
}

bool accessRequestStillWaiting(const model::AccessRequest& request, const QString& objectId,
                               const QString& userId) {
  if (objectId.isEmpty() || userId.isEmpty()) return false;
  const auto kind = request.accessDocType();
  if (!kind || !kind->is(model::EAccessDocType::Code::add)) return false;
  if (request.userRequestingAccessId() != userId) return false;
  const auto admin = request.responseFromAdmin();
  const auto owner = request.responseFromUser();
  const auto is = [](const auto& response, model::EAccessCondition::Code code) {
    return response && response->is(code);
  };
  if (is(admin, model::EAccessCondition::Code::no) ||
      is(owner, model::EAccessCondition::Code::no)) {
    return false;
  }
  if (is(admin, model::EAccessCondition::Code::yes) &&
      is(owner, model::EAccessCondition::Code::yes)) {
    return false;
  }
  const QString accessed = request.accessedObjectId();
  return accessed == objectId || accessed.section(QLatin1Char('.'), 0, 0) == objectId;
}

std::shared_ptr<model::AccessRequest> pickWaitingAccessRequest(
    const std::vector<std::shared_ptr<model::AccessRequest>>& requests, const QString& objectId,
    const QString& userId) {
  for (const auto& request : requests) {
    if (request && accessRequestStillWaiting(*request, objectId, userId)) return request;
  }
  return nullptr;
}

}  // namespace access_request_policy
