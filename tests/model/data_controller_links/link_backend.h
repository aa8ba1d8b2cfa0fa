#pragma once

#include "backend/local_backend.h"
#include "model/coach_item.h"
#include "model/company_item.h"
#include "model/diploma_item.h"
#include "model/match_item.h"
#include "model/payment_doc.h"
#include "model/player_item.h"
#include "model/referee_item.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "tests/support/backend_provider.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace linkstest {

inline QString guid(int n) {
  return QStringLiteral("a0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The record types links name, registered with the data client and the local back-end.
class LinkBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<model::DiplomaItem, model::CompanyItem, model::MatchItem,
                               model::Tournament, model::PlayerItem, model::CoachItem,
                               model::RefereeItem, model::TeamItem, model::PaymentDoc>(provider_,
                                                                                       server_);
  }
  void TearDown() override { server_.stop(); }

  void put(const QString& type, const QString& id, bool deleted = false) {
    nlohmann::ordered_json record{{"id", id.toStdString()}};
    if (deleted) record["docState"] = 2;
    server_.putRecord(type, record);
  }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

}  // namespace linkstest
