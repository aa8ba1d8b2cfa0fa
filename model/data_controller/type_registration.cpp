#include "model/data_controller/type_registration.h"

#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"

namespace model {

void registerDataTypes(zym::ZymDataClient& client,
                       const std::shared_ptr<zym::ZymDataProvider>& provider) {
  registerAllRecordTypes(client, provider);
  registerEnumerations(client, provider);
}

QStringList dataTypeRegistrationOrder() {
  return recordTypeRegistrationOrder() + enumerationNames();
}

}  // namespace model
