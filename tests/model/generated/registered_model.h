#pragma once

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_field_usage.h"
#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace modeltest {

// Every test starts from a registry that holds all record types and enumerations, as the
// central controller leaves it at start-up.
class RegisteredModel : public ::testing::Test {
 protected:
  void SetUp() override {
    model::registerAllRecordTypes(zym::ZymDataClient::client(), provider);
    model::registerEnumerations(zym::ZymDataClient::client(), provider);
  }
  [[nodiscard]] static zym::ZymDataClient& client() { return zym::ZymDataClient::client(); }

  testsupport::ScopedDataContext dataContext_;
  std::shared_ptr<zym::ZymDataProvider> provider = std::make_shared<zym::ZymDataProvider>();
};

}  // namespace modeltest
