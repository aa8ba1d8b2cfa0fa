#include "model/record_rights.h"

#include "model/model_services.h"

namespace model {

ObjRightsTable rightsOf(const zym::ZymDataItem& record) {
  const auto& source = ModelServices::current().objRights;
  if (source) return source(record);
  return ObjRightsTable{std::const_pointer_cast<zym::ZymDataItem>(record.weak_from_this().lock()),
                        {}};
}

QCoro::Task<> refreshRightsOf(zym::ZymDataItemPtr record) {
  const auto refresh = ModelServices::current().refreshRights;
  if (refresh && record) co_await refresh(std::move(record));
}

}  // namespace model
