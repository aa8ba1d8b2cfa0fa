#pragma once

#include <QStringList>

#include <memory>

namespace zym {
class ZymDataClient;
class ZymDataProvider;
}  // namespace zym

namespace model {

// Registers every record type and then every enumeration with the data client, in the fixed
// start-up order, all with `provider` as their remote provider. No waiting inside: nothing
// can see a partly filled registry. Registering again replaces each entry in place.
void registerDataTypes(zym::ZymDataClient& client,
                       const std::shared_ptr<zym::ZymDataProvider>& provider);

// The class names of registerDataTypes, in its order: the record types, then the
// enumerations.
[[nodiscard]] QStringList dataTypeRegistrationOrder();

}  // namespace model
