#include "data_framework/requests/zym_data_request.h"
#include "data_framework/requests/zym_referent_loader.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <gtest/gtest.h>

namespace requesttest {
namespace {

using zym::ZymDataRequest;
using zym::ZymDataRequestParams;
using zym::ZymItemType;
using zym::ZymRecordList;

std::shared_ptr<RqTeam> team(const QString& id, const QString& cityId = {},
                             const QString& stageId = {}) {
  auto item = std::make_shared<RqTeam>();
  item->setId(id);
  if (!cityId.isEmpty()) item->setFieldValue("cityId", cityId);
  if (!stageId.isEmpty()) item->setFieldValue("stageId", stageId);
  return item;
}

// The ids a read asked for with its "In" filter on the primary key.
QStringList requestedIds(const backend::ReceivedRequest& request) {
  QStringList ids;
  const json body = request.json();
  const json& condition = body.at("Compare").at("ParamList").at(0);
  EXPECT_EQ(condition.at("Name"), "id");
  for (const json& id : condition.at("Value")) ids << QString::fromStdString(id.get<std::string>());
  return ids;
}

class ReferentsTest : public RequestTest {
 protected:
  void putCity(const QString& id, const QString& name) {
    server_.putRecord("RqCity", {{"id", id.toStdString()}, {"name", name.toStdString()}});
  }
};

TEST_F(ReferentsTest, MissingReferentsOfOnePathTravelInOneRequestCachedOnesNever) {
  putCity("c1", "Kazan");
  putCity("c2", "Omsk");
  putCity("c3", "Tula");
  auto cachedCity = std::make_shared<RqCity>();
  cachedCity->setId("c9");
  zym::ZymDataClient::client().addItemToCache(cachedCity);

  ZymRecordList teams;
  const QStringList cities{"c1", "c2", "c3", "c9", "", zym::kZymEmptyGuid};
  for (int i = 0; i < 50; ++i) teams.push_back(team(QString::number(i), cities[i % cities.size()]));
  testsupport::runTask(zym::loadReferencesWithCache(teams, {"cityId"}));

  const auto reads = server_.requestsTo("/Api/RqCity");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(requestedIds(reads[0]), (QStringList{"c1", "c2", "c3"}));
  EXPECT_EQ(reads[0].json().at("ReadReferences"), json::array());
  EXPECT_EQ(teams[1]->getReferentAs<RqCity>("cityId")->stringValue("name"), QStringLiteral("Omsk"));
  EXPECT_EQ(teams[3]->getReferent("cityId"), cachedCity);
}

TEST_F(ReferentsTest, ATwoSegmentPathLoadsTheStagesThenTheirTournamentsOneRequestEach) {
  server_.putRecord("RqStage", {{"id", "s1"}, {"tournamentId", "tr1"}});
  server_.putRecord("RqStage", {{"id", "s2"}, {"tournamentId", "tr2"}});
  server_.putRecord("RqTournament", {{"id", "tr1"}, {"name", "Cup"}});
  server_.putRecord("RqTournament", {{"id", "tr2"}, {"name", "League"}});
  const ZymRecordList teams{team("a", {}, "s1"), team("b", {}, "s2"), team("c", {}, "s1")};

  testsupport::runTask(zym::loadReferencesWithCache(teams, {"stageId.tournamentId"}));

  ASSERT_EQ(server_.requestsTo("/Api/RqStage").size(), 1u);
  const auto tournamentReads = server_.requestsTo("/Api/RqTournament");
  ASSERT_EQ(tournamentReads.size(), 1u);
  EXPECT_EQ(requestedIds(tournamentReads[0]), (QStringList{"tr1", "tr2"}));
  const auto stage = teams[1]->getReferentAs<RqStage>("stageId");
  EXPECT_EQ(stage->getReferentAs<RqTournament>("tournamentId")->stringValue("name"),
            QStringLiteral("League"));
}

TEST_F(ReferentsTest, UntypedReferencesAreGroupedByTheTypeTheyName) {
  putCity("c1", "Kazan");
  server_.putRecord("RqStage", {{"id", "s1"}, {"name", "Final"}});
  ZymRecordList teams;
  for (const char* ref : {"c1.RqCity", "s1.RqStage", "c1.RqCity", "x.RqNothing", "bad",
                          "00000000-0000-0000-0000-000000000000.RqCity"}) {
    auto item = team(QString::number(teams.size()));
    item->setFieldValue("sponsorId", QString::fromLatin1(ref));
    teams.push_back(item);
  }

  testsupport::runTask(zym::loadReferencesWithCache(teams, {"sponsorId"}));

  ASSERT_EQ(server_.requestsTo("/Api/RqCity").size(), 1u);
  EXPECT_EQ(requestedIds(server_.requestsTo("/Api/RqCity")[0]), QStringList{"c1"});
  ASSERT_EQ(server_.requestsTo("/Api/RqStage").size(), 1u);
  EXPECT_EQ(teams[1]->getReferentAs<RqStage>("sponsorId")->stringValue("name"),
            QStringLiteral("Final"));
}

TEST_F(ReferentsTest, TablePartRowsComeWithTheirOwnerAndTheirReferentsAreBatched) {
  putCity("c1", "Kazan");
  putCity("c2", "Omsk");
  ZymRecordList teams;
  for (const char* cityId : {"c1", "c2"}) {
    auto item = team(QString::fromLatin1(cityId) + "-team");
    auto row = std::make_shared<RqPlayer>();
    row->setFieldValue("cityId", QString::fromLatin1(cityId));
    item->players().addRow(row);
    teams.push_back(item);
  }
  testsupport::runTask(zym::loadReferencesWithCache(teams, {"players.cityId"}));

  EXPECT_TRUE(server_.requestsTo("/Api/RqPlayer").empty());
  ASSERT_EQ(server_.requestsTo("/Api/RqCity").size(), 1u);
  EXPECT_EQ(requestedIds(server_.requestsTo("/Api/RqCity")[0]), (QStringList{"c1", "c2"}));
}

TEST_F(ReferentsTest, ARequestWithDefaultReferencesAsksForEveryPathAndResolvesThem) {
  putCity("c1", "Kazan");
  server_.putRecord("RqTeam", {{"id", "t1"}, {"cityId", "c1"}});
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const ZymRecordList items = testsupport::runTask(request.requestItems());

  const auto reads = server_.requestsTo("/Api/RqTeam");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].json().at("ReadReferences"),
            json::parse(R"(["cityId","stageId","sponsorId","players","players.cityId"])"));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->referentState("cityId"), zym::ZymReferentState::loaded);
  // The back-end sent the city with the teams: no second read.
  EXPECT_TRUE(server_.requestsTo("/Api/RqCity").empty());
}

TEST_F(ReferentsTest, AReferentFailureIsLoggedAndTheItemsStillArrive) {
  server_.putRecord("RqTeam", {{"id", "t1"}, {"cityId", "c1"}});
  server_.failAlways("/Api/RqCity", backend::BackendReply::error(400, "no cities today"));
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  // The team read itself asks for no referents; the loading afterwards does.
  const ZymRecordList items = testsupport::runTask(
      request.requestItems(ZymDataRequestParams({.referenceList = QStringList{}})));
  ASSERT_EQ(items.size(), 1u);

  testsupport::runTask(zym::loadAllReferents(items, QStringList{"cityId"}));
  EXPECT_TRUE(logged(QStringLiteral("ERROR LAR-375: dataType: RqTeam, 400")));
  EXPECT_THROW(testsupport::runTask(zym::loadReferencesWithCache(items, {"cityId"})),
               zym::ZymApiException);
}

TEST_F(ReferentsTest, GetReferentAsyncReadsAMissingReferentOnceAndThenUsesTheCache) {
  putCity("c1", "Kazan");
  const auto owner = team("t1", "c1");
  const auto city = testsupport::runTask(zym::getReferentAsyncAs<RqCity>(owner, "cityId"));
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->stringValue("name"), QStringLiteral("Kazan"));
  const auto again = testsupport::runTask(zym::getReferentAsync(owner, "cityId"));
  EXPECT_EQ(again, city);
  EXPECT_EQ(server_.requestsTo("/Api/RqCity").size(), 1u);

  const auto unknown = testsupport::runTask(zym::getReferentAsync(team("t2", "c404"), "cityId"));
  EXPECT_TRUE(unknown->isEmpty());
  EXPECT_NE(std::dynamic_pointer_cast<RqCity>(unknown), nullptr);
  const auto none = testsupport::runTask(zym::getReferentAsync(team("t3"), "cityId"));
  EXPECT_TRUE(none->isEmpty());
  EXPECT_EQ(server_.requestsTo("/Api/RqCity").size(), 2u);
  EXPECT_THROW(testsupport::runTask(zym::getReferentAsync(owner, "name")), zym::ZymDataException);
}

TEST(AllReferencesTest, EveryReferencePathOfTheTypeButOwnerThroughItsTableParts) {
  // Registration alone (no server) is enough for the paths.
  const testsupport::ScopedDataContext dataContext;
  auto& client = zym::ZymDataClient::client();
  client.registerDataItem(std::make_shared<RqCity>());
  client.registerDataItem(std::make_shared<RqStage>());
  client.registerDataItem(std::make_shared<RqPlayer>());
  client.registerDataItem(std::make_shared<RqTeam>());
  EXPECT_EQ(ZymDataRequest::addAllReferences(ZymItemType::of<RqTeam>()),
            (QStringList{"cityId", "stageId", "sponsorId", "players", "players.cityId"}));
  EXPECT_EQ(ZymDataRequest::addAllReferences(ZymItemType::of<RqPlayer>()), QStringList{"cityId"});
}

}  // namespace
}  // namespace requesttest
