#pragma once

#include "backend/local_backend.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_server_params.h"

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace testsupport {

// A server connection of test record types, pointed at a running local back-end.
inline std::shared_ptr<zym::ZymDataProvider> providerFor(const backend::LocalBackend& server) {
  auto provider = std::make_shared<zym::ZymDataProvider>(QStringLiteral("1.0.0"),
                                                         std::make_shared<zym::ZymServerParams>());
  provider->setServerUri(server.baseUrl());
  return provider;
}

// Registers test record types with the data client under one provider; records' own
// operations (post, getById …) go through the request layer.
template <class... Types>
void registerTypes(const std::shared_ptr<zym::ZymDataProvider>& provider) {
  zym::installRequestPersistence();
  (zym::ZymDataClient::client().registerDataItem(std::make_shared<Types>(), provider), ...);
}

// As above, and the same types with the back-end's own registry, so it types, filters and
// answers referents of them too.
template <class... Types>
void registerTypes(const std::shared_ptr<zym::ZymDataProvider>& provider,
                   backend::LocalBackend& server) {
  registerTypes<Types...>(provider);
  server.registerTypes([](zym::ZymDataClient& registry) {
    (registry.registerDataItem(std::make_shared<Types>()), ...);
  });
}

// A retry wait that does not wait: repeats run at once.
[[nodiscard]] inline QCoro::Task<> noWait(std::chrono::milliseconds) { co_return; }

}  // namespace testsupport
