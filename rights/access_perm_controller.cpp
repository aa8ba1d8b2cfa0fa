#include "rights/access_perm_controller.h"

#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_table.h"
#include "data_framework/transport/zym_api_exception.h"
#include "model/access_request_rights_table.h"
#include "model/enums/e_access_doc_type.h"
#include "model/enums/e_access_rights.h"
#include "model/model_services.h"
#include "model/user_item.h"
#include "platform/runtime/errors.h"
#include "rights/access_request_policy.h"

#include <QDebug>

namespace {

constexpr int kMyRequestsCount = 20;

QString currentUserId() {
  const auto& currentUser = model::ModelServices::current().currentUser;
  const std::shared_ptr<model::UserItem> user = currentUser ? currentUser() : nullptr;
  return user && !user->isEmpty() ? user->id() : QString();
}

QString ownerIdOf(const zym::ZymDataItem& object) {
  return object.findField(QStringLiteral("userId")) ? object.stringValue(QStringLiteral("userId"))
                                                    : QString();
}

// How an untyped reference names the object: "<id>.<TypeName>".
QString untypedId(const zym::ZymDataItem& object) {
  return object.id() + QLatin1Char('.') + object.typeName();
}

}  // namespace

AccessPermController::AccessPermController()
    : ZymDataController({.requestOnInit = false, .autoRepeat = true, .autoRepeatCount = 10}) {
  setReferenceList(QStringList{
      QStringLiteral("rights"), QStringLiteral("userRequestingAccessId"),
      QStringLiteral("userGivingAccessId"), QStringLiteral("accessedObjectId"),
      QStringLiteral("accessedObjectId.photoId"), QStringLiteral("vouchingForObjectId")});
}

std::shared_ptr<model::AccessRequest> AccessPermController::requestDraft(
    const QString& comment, const std::shared_ptr<const model::EAccessDocType>& kind, bool canGrant,
    const zym::ZymDataItemPtr& object) {
  const QString reason = comment.trimmed();
  if (!canGrant && reason.isEmpty()) {
    throw runtime::ArgumentError(
        QStringLiteral("comment: Access request to a foreign object requires a reason "
                       "(tasks#2182) (value: \"%1\")")
            .arg(comment));
  }
  auto request = std::dynamic_pointer_cast<model::AccessRequest>(
      zym::ZymDataClient::client().getNewObject(zym::ZymItemType::of<model::AccessRequest>()));
  request->newRecord();
  request->setAccessedObject(object);
  request->setAccessDocType(kind);
  request->setComment(reason);
  auto right = std::dynamic_pointer_cast<model::AccessRequestRightsTable>(
      zym::ZymDataClient::client().getNewObject(
          zym::ZymItemType::of<model::AccessRequestRightsTable>()));
  right->setRight(model::EAccessRights::write());
  zym::ZymDataTableView(*request, QStringLiteral("rights")).addRow(right);
  return request;
}

QCoro::Task<std::vector<std::shared_ptr<model::AccessRequest>>>
AccessPermController::loadMyAccessRequests(zym::ZymDataItemPtr object, QString userId) {
  zym::ZymDataRequestParams params({.count = kMyRequestsCount});
  params.compare().add(QStringLiteral("accessedObjectId"), untypedId(*object));
  params.compare().add(QStringLiteral("userRequestingAccessId"), userId);
  params.compare().add(QStringLiteral("accessDocType"),
                       static_cast<int>(model::EAccessDocType::Code::add));
  co_return co_await selectItems(std::move(params));
}

QCoro::Task<std::shared_ptr<model::AccessRequest>> AccessPermController::createRequest(
    std::shared_ptr<const model::EAccessDocType> kind, zym::ZymDataItemPtr object,
    QString comment) {
  const auto alive = keepAlive();
  const bool add = kind && kind->is(model::EAccessDocType::Code::add);
  if (add && !access_request_policy::canRequestAccess(*object)) {
    const QString refusal = access_request_policy::accessRequestRefusalText(*object);
    throw zym::ZymApiPermissionException(refusal,
                                         zym::ZymApiError{.code = 403, .message = refusal});
  }
  const QString userId = currentUserId();
  const QString ownerId = ownerIdOf(*object);
  const bool canGrant = access_request_policy::canGrantAccessToObject(
      userId, access_request_policy::objectHasWriteRight(*object), ownerId);
  auto request = requestDraft(comment, kind, canGrant, object);

  if (!canGrant) {
    try {
      const auto mine = co_await loadMyAccessRequests(object, userId);
      if (auto waiting =
              access_request_policy::pickWaitingAccessRequest(mine, object->id(), userId)) {
        setSelectedItem(waiting);
        co_return waiting;
      }
    } catch (...) {
      qDebug().noquote() << "[AccessRequest] pending lookup failed: "
                         << runtime::exceptionTypeName(std::current_exception());
    }
  }

  setStatus(zym::ZymControllerStatus::loading());
  sendNotify();
  if (canGrant) {
    request->setUserGivingAccessId(userId);
  } else {
    request->setUserRequestingAccessId(userId);
    request->setUserGivingAccessId(ownerId);
  }
  setSelectedItem(request);
  co_await request->post();
  setStatus(zym::ZymControllerStatus::success());
  sendNotify();
  co_return request;
}
