#pragma once

#include "backend/local_backend.h"
#include "controls/zym_data_ui.h"
#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/controllers/zym_memory_favorites_store.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_field_usage.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_server_params.h"
#include "platform/datetime/date_time.h"
#include "tests/support/backend_provider.h"
#include "tests/support/scoped_data_context.h"
#include "tests/support/test_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace zym::grouptest {

// A match: grouped by its round (text) or by the day it is played (date).
using GroupMatch = testrecords::TestMatch;

class MatchList final : public ZymDataUI<ZymDataController<GroupMatch>> {
 public:
  MatchList() : ZymDataUI({.requestOnInit = false}) {
    setUserSettingsController(std::make_shared<ZymMemoryFavoritesStore>());
  }

  // The list and status as if a request had just listed given items.
  using ZymBaseController::setItems;
  using ZymBaseController::setStatus;
};

inline ZymDataItemPtr match(const QString& id, const QString& round = {},
                            std::optional<datetime::DateTime> played = std::nullopt) {
  auto item = std::make_shared<GroupMatch>();
  item->setFieldValue(QStringLiteral("id"), id);
  item->setFieldValue(QStringLiteral("round"), round);
  if (played) {
    item->setFieldValue(QStringLiteral("played"), *played);
  }
  return item;
}

// The match type registered against a local back-end.
class GroupMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZymRetryClock::install(&testsupport::noWait, [] { return 0.5; });
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<GroupMatch>(provider_, server_);
  }

  void TearDown() override { server_.stop(); }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<ZymDataProvider> provider_;
};

}  // namespace zym::grouptest
