#include <gtest/gtest.h>

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_table.h"
#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"
#include "service/offline_start.h"
#include "tests/support/scoped_data_context.h"

namespace {

using namespace std::chrono_literals;
using service::OfflineStartRecord;

class OfflineStartUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::registerAllRecordTypes(client(), provider_);
    model::registerEnumerations(client(), provider_);
  }
  static zym::ZymDataClient& client() { return zym::ZymDataClient::client(); }

  std::shared_ptr<zym::ZymDataItem> parent() {
    auto language = client().getNewObjectByTypeName(QStringLiteral("LanguageItem"));
    language->newRecord();
    language->setFieldValue(QStringLiteral("languageCode"), QStringLiteral("th"));
    auto user = client().getNewObjectByTypeName(QStringLiteral("UserItem"));
    user->newRecord();
    user->setFieldValue(QStringLiteral("userType"), std::int64_t{3});
    user->setFieldValue(QStringLiteral("email"), QStringLiteral("p@example.org"));
    user->setFieldValue(QStringLiteral("skipWelcome"), true);
    user->setFieldValue(QStringLiteral("languageId"), language->id());
    zym::ZymDataTableView profiles(*user, QStringLiteral("playerProfiles"));
    for (const char* child : {"child-1", "child-2"}) {
      auto row = client().getNewObject(profiles.rowType());
      row->newRecord();
      row->setFieldValue(QStringLiteral("playerId"), QString::fromUtf8(child));
      profiles.addRow(row);
    }
    return user;
  }

  testsupport::ScopedDataContext dataContext_;
  std::shared_ptr<zym::ZymDataProvider> provider_ = std::make_shared<zym::ZymDataProvider>();
};

TEST_F(OfflineStartUserTest, RecordFromTheUserAndTheUserRebuiltFromIt) {
  const auto user = parent();
  const auto record = OfflineStartRecord::fromUser(*user, 1234ms, QStringLiteral("tok"));
  EXPECT_EQ(record.userId, user->id());
  EXPECT_EQ(record.userType, 3);
  EXPECT_EQ(record.playerProfileIds,
            (QStringList{QStringLiteral("child-1"), QStringLiteral("child-2")}));
  EXPECT_TRUE(record.hasEmail);
  EXPECT_TRUE(record.skipWelcome);
  EXPECT_EQ(record.languageCode, QStringLiteral("th"));
  EXPECT_EQ(record.savedAt, 1234);
  EXPECT_EQ(record.tokenFingerprint, service::offlineStartTokenFingerprint(QStringLiteral("tok")));
  EXPECT_EQ(record.snapshotVariant(), QStringLiteral("parent"));

  const auto rebuilt = record.toUserItem();
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->id(), user->id());
  EXPECT_EQ(service::offlineStartUserTypeValue(*rebuilt), 3);
  EXPECT_TRUE(rebuilt->getFieldValue(QStringLiteral("email")).toText().isEmpty());
  const auto again = OfflineStartRecord::fromUser(*rebuilt, 1234ms, QStringLiteral("tok"));
  EXPECT_EQ(again.playerProfileIds, record.playerProfileIds);
  zym::ZymDataTableView rows(*rebuilt, QStringLiteral("playerProfiles"));
  ASSERT_EQ(rows.length(), 2);
  const auto first = rows.allRows()->front();
  EXPECT_EQ(first->state(), zym::ZymDataItemState::create);
  EXPECT_NE(first->id(), QStringLiteral("00000000-0000-0000-0000-000000000000"));
}

TEST_F(OfflineStartUserTest, EligibilityNeedsTheDashboardAndContacts) {
  const auto user = parent();
  const service::DashboardGate on = [](const zym::ZymDataItem&) { return true; };
  const service::DashboardGate off = [](const zym::ZymDataItem&) { return false; };
  EXPECT_TRUE(service::offlineStartEligibleUser(user, on));
  EXPECT_FALSE(service::offlineStartEligibleUser(user, off));
  EXPECT_FALSE(service::offlineStartEligibleUser(user, {}));
  user->setFieldValue(QStringLiteral("skipWelcome"), false);
  EXPECT_FALSE(service::offlineStartEligibleUser(user, on));  // no team either
  user->setFieldValue(QStringLiteral("userType"), std::int64_t{6});
  EXPECT_TRUE(service::offlineStartEligibleUser(user, on));  // referees need only e-mail
  user->setFieldValue(QStringLiteral("email"), QString());
  EXPECT_FALSE(service::offlineStartEligibleUser(user, on));
  EXPECT_FALSE(service::offlineStartEligibleUser(nullptr, on));
}

}  // namespace
