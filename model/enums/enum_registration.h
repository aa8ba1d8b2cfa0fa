#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace zym {
class ZymDataClient;
class ZymDataProvider;
}  // namespace zym

namespace model {

// The type names of all server enumerations in start-up order.
[[nodiscard]] QStringList enumerationNames();

// Registers every server enumeration with the data client in start-up order; registering
// runs each one's initialize, which fills its values with names in the current language.
void registerEnumerations(zym::ZymDataClient& client,
                          const std::shared_ptr<zym::ZymDataProvider>& provider = nullptr);

// Registers one enumeration by its type name; false for a name that is none of them.
bool registerEnumeration(zym::ZymDataClient& client, const QString& name,
                         const std::shared_ptr<zym::ZymDataProvider>& provider = nullptr);

}  // namespace model
