#include "model/data_controller/link_objects.h"

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_data_client.h"
#include "model/payment_doc.h"

#include <stdexcept>

namespace model {

const QStringList& diplomaReferences() {
  static const QStringList references = {
      QStringLiteral("photoId"), QStringLiteral("tournamentId.logoId"),
      QStringLiteral("tournamentId.organizerId.photoId"), QStringLiteral("playerId")};
  return references;
}

QCoro::Task<LinkObject> loadLinkObject(QString typeName, QString id, QStringList references) {
  const zym::ZymItemType type = zym::ZymDataClient::client().getTypeByName(typeName);
  zym::ZymCompare filter;
  filter.add(QStringLiteral("id"), id);
  zym::ZymDataRequestParams params(
      {.count = 1, .referenceList = references, .showDeletedObjects = true, .compare = filter});
  const auto records =
      co_await zym::ZymDataItem::selectRecords(type, std::move(params), {.autoRepeatCount = 0});
  co_return LinkObject{records.empty() ? nullptr : records.front()};
}

QCoro::Task<bool> isPaymentDocPaid(QString paymentDocId) {
  auto doc = std::make_shared<PaymentDoc>();
  doc->setId(paymentDocId);
  if (!co_await doc->getById()) {
    throw std::runtime_error("payment document not found");
  }
  co_return doc->isPaid() || doc->paidSum() > 0;
}

}  // namespace model
