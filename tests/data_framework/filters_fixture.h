#pragma once

// The shared test record types and a registry set-up for the filter and request-parameter
// tests: the team type has one field of every kind a filter compares.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_enum.h"
#include "tests/support/scoped_data_context.h"
#include "tests/support/test_records.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace filters_fixture {

using FilterCity = testrecords::TestCity;
using FilterTeam = testrecords::TestTeam;

// The registry's values of the status enumeration: a filter keeps the records it is given
// and may share them, so it takes them mutable, as the registry hands them out.
struct FilterStatus {
  static std::shared_ptr<testrecords::TestStatus> none() {
    return of(testrecords::TestStatus::Code::none);
  }
  static std::shared_ptr<testrecords::TestStatus> active() {
    return of(testrecords::TestStatus::Code::active);
  }
  static std::shared_ptr<testrecords::TestStatus> archived() {
    return of(testrecords::TestStatus::Code::archived);
  }

 private:
  static std::shared_ptr<testrecords::TestStatus> of(testrecords::TestStatus::Code code) {
    return testrecords::TestStatus::fromValue(static_cast<std::int64_t>(code));
  }
};

// Registers the types from scratch for every test.
class FiltersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::registerTestRecords(std::make_shared<zym::ZymDataProvider>());
  }

  testsupport::ScopedDataContext dataContext_;

  static std::shared_ptr<FilterCity> city(const QString& id, const QString& name,
                                          bool cached = true) {
    auto record = std::make_shared<FilterCity>();
    record->setFieldValue("id", id);
    record->setFieldValue("name", name);
    if (cached) zym::ZymDataClient::client().addItemToCache(record);
    return record;
  }

  static std::shared_ptr<FilterTeam> team(const QString& id, const QString& name = "Red Lions",
                                          std::int64_t rank = 5) {
    auto record = std::make_shared<FilterTeam>();
    record->setFieldValue("id", id);
    record->setFieldValue("name", name);
    record->setFieldValue("rank", rank);
    return record;
  }
};

}  // namespace filters_fixture
