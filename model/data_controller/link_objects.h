#pragma once

#include "data_framework/records/zym_data_item.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace model {

// A record a link or a notification names, as the server has it.
struct LinkObject final {
  // The record read, or null when the server has none of that id.
  zym::ZymDataItemPtr item;
  [[nodiscard]] bool found() const { return item != nullptr; }
  [[nodiscard]] bool deleted() const {
    return item && item->docState() == zym::ZymDataItemDocState::deleted;
  }
};

// Reads one record of a registered type by id, deleted records included, with the given
// references; throws what the request throws (an unregistered type, transport errors).
using LinkObjectLookup = std::function<QCoro::Task<LinkObject>(
    const QString& typeName, const QString& id, const QStringList& references)>;

// The references a certificate page needs with its record.
[[nodiscard]] const QStringList& diplomaReferences();

// The lookup over the data framework: one request of count 1 with the condition "id" equal
// to the id.
[[nodiscard]] QCoro::Task<LinkObject> loadLinkObject(QString typeName, QString id,
                                                     QStringList references);

// Whether the payment document reads paid: "isPaid", or else "paidSum" above 0 (NaN is
// unpaid). Throws when it cannot be read, or when the server has no such document.
[[nodiscard]] QCoro::Task<bool> isPaymentDocPaid(QString paymentDocId);

}  // namespace model
