#include "data_framework/requests/zym_data_request.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <gtest/gtest.h>

namespace requesttest {
namespace {

using zym::ZymCompare;
using zym::ZymComparisonOperator;
using zym::ZymDataItemDocState;
using zym::ZymDataItemState;
using zym::ZymDataRequestParams;

class PersistenceTest : public RequestTest {
 protected:
  static std::shared_ptr<RqTeam> team(const QString& id, const QString& name) {
    auto item = std::make_shared<RqTeam>();
    item->setId(id);
    item->setFieldValue("name", name);
    return item;
  }
  static ZymDataRequestParams filter(const QString& field, zym::ZymCompareValue value,
                                     ZymComparisonOperator op) {
    ZymCompare compare;
    compare.add(field, std::move(value), op);
    return ZymDataRequestParams({.compare = std::move(compare)});
  }
};

TEST_F(PersistenceTest, GetByIdTakesTheServersValuesStatesAndRows) {
  server_.putRecord("RqTeam", json::parse(R"({"id":"t1","name":"Reds","rank":3,"docState":1,
      "players":[{"id":"p1","name":"Ana","docState":1}]})"));
  auto record = team("t1", "Old");
  record->setState(ZymDataItemState::edit);

  const auto result = testsupport::runTask(record->getById());

  EXPECT_EQ(result, record);
  EXPECT_EQ(record->stringValue("name"), QStringLiteral("Reds"));
  EXPECT_EQ(record->intValue("rank"), 3);
  EXPECT_EQ(record->state(), ZymDataItemState::fill);
  EXPECT_EQ(record->docState(), ZymDataItemDocState::saved);
  ASSERT_EQ(record->players().rows().size(), 1u);
  EXPECT_EQ(record->players().rows()[0]->stringValue("name"), QStringLiteral("Ana"));
  const json sent = server_.requestsTo("/Api/RqTeam").at(0).json();
  EXPECT_EQ(sent.at("Count"), "1");
  EXPECT_EQ(sent.at("Compare").at("ParamList").at(0).at("Value"), "t1");
}

TEST_F(PersistenceTest, GetByIdOfARecordTheServerLacksLeavesTheCallersRecordIntact) {
  // The caller's record is the cached one: wiping it would blank every screen showing it.
  auto record = team("t404", "Mine");
  record->setState(ZymDataItemState::edit);
  record->setDocState(ZymDataItemDocState::saved);
  record->players().addRow(std::make_shared<RqPlayer>());
  zym::ZymDataClient::client().addItemToCache(record);

  const auto result = testsupport::runTask(record->getById());

  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(record->id(), QStringLiteral("t404"));
  EXPECT_EQ(record->stringValue("name"), QStringLiteral("Mine"));
  EXPECT_EQ(record->state(), ZymDataItemState::edit);
  EXPECT_EQ(record->docState(), ZymDataItemDocState::saved);
  EXPECT_EQ(record->players().rows().size(), 1u);
  EXPECT_EQ(cached<RqTeam>("t404"), record);
}

TEST_F(PersistenceTest, SelectReadsTheFilteredRecordsAsTheirType) {
  server_.putRecord("RqTeam", {{"id", "a"}, {"rank", 1}});
  server_.putRecord("RqTeam", {{"id", "b"}, {"rank", 2}});
  server_.putRecord("RqTeam", {{"id", "c"}, {"rank", 3}});

  const auto teams = testsupport::runTask(zym::ZymDataItem::select<RqTeam>(
      filter("rank", 1, ZymComparisonOperator::Greater), {.loadReference = QStringList{}}));

  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0]->id(), QStringLiteral("b"));
  EXPECT_EQ(teams[1]->id(), QStringLiteral("c"));
  const json sent = server_.requestsTo("/Api/RqTeam").at(0).json();
  EXPECT_EQ(sent.at("Compare").at("ParamList").at(0).at("ComparisonOperator"), 3);
  EXPECT_EQ(sent.at("ReadReferences"), json::array());
}

TEST_F(PersistenceTest, SelectFromDbFindsARecordTheServerMarkedDeletedWithoutCopyingIt) {
  server_.putRecord("RqTeam", {{"id", "t1"}, {"name", "Gone"}, {"docState", 2}});
  auto record = team("t1", "Here");

  const auto found = testsupport::runTask(record->selectFromDb<RqTeam>());

  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, record);
  EXPECT_EQ(found->docState(), ZymDataItemDocState::deleted);
  EXPECT_EQ(found->stringValue("name"), QStringLiteral("Gone"));
  EXPECT_EQ(record->stringValue("name"), QStringLiteral("Here"));
  EXPECT_EQ(server_.requestsTo("/Api/RqTeam").at(0).json().at("ShowDeletedObjects"), "true");
}

TEST_F(PersistenceTest, PostItemsSavesTheListInOneCallAndEachRecordTakesItsSavedCopy) {
  // The server keeps what it stored before and sends it back merged.
  server_.putRecord("RqTeam", {{"id", "a"}, {"rank", 7}});
  auto a = team("a", "A");
  auto b = team("b", "B");
  a->setState(ZymDataItemState::edit);

  testsupport::runTask(a->postItems({a, b}));

  ASSERT_EQ(server_.requestsTo("/Api/RqTeam/Post").size(), 1u);
  EXPECT_EQ(server_.requestsTo("/Api/RqTeam/Post")[0].json().size(), 2u);
  EXPECT_EQ(a->intValue("rank"), 7);
  EXPECT_EQ(a->state(), ZymDataItemState::fill);
  EXPECT_EQ(b->state(), ZymDataItemState::fill);
  EXPECT_EQ(server_.record("RqTeam", "b")->at("name"), "B");
}

TEST_F(PersistenceTest, OperationsOfARecordNotHeldByASharedPointerFailClearly) {
  RqTeam onStack;
  onStack.setId("t1");
  EXPECT_THROW(testsupport::runTask(onStack.getById()), zym::ZymDataException);
  EXPECT_EQ(server_.requestCount(), 0);
}

}  // namespace
}  // namespace requesttest
