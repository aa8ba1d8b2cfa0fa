#include "model/access_request.h"
#include "model/access_request_rights_table.h"
#include "model/enums/e_access_condition.h"
#include "model/enums/e_access_doc_type.h"
#include "model/enums/e_access_rights.h"
#include "model/id_text.h"
#include "model/player_item.h"

namespace model {

namespace {

bool answered(const std::shared_ptr<EAccessCondition>& response, EAccessCondition::Code code) {
  return response && response->is(code);
}

}  // namespace

bool ObjRightsTable::getRightFromType(const EAccessRights& right) const {
  for (const ObjRight& row : rows) {
    if (row.right && row.right->equal(right)) return row.granted;
  }
  return false;
}

bool AccessRequest::isGranted() const {
  return answered(responseFromAdmin(), EAccessCondition::Code::yes) &&
         answered(responseFromUser(), EAccessCondition::Code::yes);
}

bool AccessRequest::isRejected() const {
  return answered(responseFromAdmin(), EAccessCondition::Code::no) ||
         answered(responseFromUser(), EAccessCondition::Code::no);
}

bool AccessRequest::waitsForVouch() const {
  if (!std::dynamic_pointer_cast<PlayerItem>(
          getReferentOrNull(QStringLiteral("accessedObjectId")))) {
    return false;
  }
  const auto admin = responseFromAdmin();
  if (admin && !admin->is(EAccessCondition::Code::none)) return false;
  return !holdsId(userGivingAccessId());
}

ObjRightsTable AccessRequest::givingRights() const {
  ObjRightsTable table;
  table.object = getReferent(QStringLiteral("accessedObjectId"));
  // The mark compares document types with document types: a right is never a value of
  // EAccessDocType, so testing the right against "remove" would grant every right.
  const auto docType = accessDocType();
  const bool granted = !(docType && docType->is(EAccessDocType::Code::remove));
  for (const auto& row : rights().rows()) {
    table.rows.push_back({row->right(), granted});
  }
  if (table.rows.empty()) table.rows.push_back({EAccessRights::read(), granted});
  return table;
}

}  // namespace model
