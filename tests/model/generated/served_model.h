#pragma once

#include "backend/local_backend.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "tests/model/generated/registered_model.h"
#include "tests/support/backend_provider.h"

#include <gtest/gtest.h>

namespace modeltest {

// As RegisteredModel, with the provider pointed at a local back-end that knows the same
// record types and enumerations, and the records' own reads and posts going through it.
class ServedModel : public RegisteredModel {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    provider = testsupport::providerFor(server);
    zym::installRequestPersistence();
    RegisteredModel::SetUp();
    server.registerTypes([](zym::ZymDataClient& registry) {
      model::registerAllRecordTypes(registry, nullptr);
      model::registerEnumerations(registry, nullptr);
    });
  }

  backend::LocalBackend server;
};

}  // namespace modeltest
