#include "data_framework/requests/zym_data_delete.h"
#include "data_framework/requests/zym_data_post.h"
#include "data_framework/requests/zym_data_request.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <gtest/gtest.h>

namespace requesttest {
namespace {

using zym::ZymDataItemDocState;
using zym::ZymDataItemState;
using zym::ZymDataPost;
using zym::ZymItemType;
using zym::ZymRecordList;

constexpr auto kTeamPost = "/Api/RqTeam/Post";

std::shared_ptr<RqPlayer> player(const QString& name) {
  auto row = std::make_shared<RqPlayer>();
  row->setFieldValue("name", name);
  return row;
}

class PostDeleteTest : public RequestTest {};

TEST_F(PostDeleteTest, PostingATeamWithRowsAndThenADeletedRowRoundTrips) {
  server_.putRecord("RqCity", {{"id", "c1"}, {"name", "Kazan"}});
  auto team = std::make_shared<RqTeam>();
  team->newRecord();
  team->setFieldValue("name", QStringLiteral("Reds"));
  team->setFieldValue("cityId", QStringLiteral("c1"));
  auto ana = player("Ana");
  auto bo = player("Bo");
  team->players().addRow(ana);
  team->players().addRow(bo);

  testsupport::runTask(team->post());

  const auto first = server_.requestsTo(kTeamPost);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].json().size(), 1u);
  EXPECT_EQ(first[0].json()[0].at("players").size(), 2u);
  EXPECT_EQ(team->state(), ZymDataItemState::fill);
  EXPECT_EQ(team->docState(), ZymDataItemDocState::saved);
  EXPECT_EQ(team->referentState("cityId"), zym::ZymReferentState::loaded);
  // The caller's own rows stay and learn that they are saved now.
  ASSERT_EQ(team->players().rows().size(), 2u);
  EXPECT_EQ(team->players().rows()[0], ana);
  EXPECT_EQ(ana->docState(), ZymDataItemDocState::saved);

  // A saved row is marked deleted, not dropped, so the next post tells the server.
  ASSERT_TRUE(team->players().removeRow(ana));
  EXPECT_EQ(team->players().allRows()->size(), 2u);
  testsupport::runTask(team->post());

  const json sentRows = server_.requestsTo(kTeamPost).at(1).json()[0].at("players");
  ASSERT_EQ(sentRows.size(), 2u);
  EXPECT_EQ(sentRows[0].at("id"), ana->id().toStdString());
  EXPECT_EQ(sentRows[0].at("docState"), 2);
  EXPECT_FALSE(sentRows[0].contains("name"));
  const auto stored = server_.record("RqTeam", team->id());
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->at("players").size(), 1u);
  EXPECT_EQ(stored->at("players")[0].at("name"), "Bo");
  ASSERT_EQ(team->players().allRows()->size(), 1u);
  EXPECT_EQ(team->players().rows()[0], bo);
}

TEST_F(PostDeleteTest, APostAsksForEveryReferencePathAsARepeatedQueryKey) {
  auto team = std::make_shared<RqTeam>();
  team->newRecord();
  testsupport::runTask(team->post());
  const auto sent = server_.requestsTo(kTeamPost);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query.allQueryItemValues("ReadReferences"),
            (QStringList{"cityId", "stageId", "sponsorId", "players", "players.cityId"}));
  EXPECT_EQ(sent[0].query.queryItemValue("ShowDeletedObjects"), QStringLiteral("false"));
}

TEST_F(PostDeleteTest, ACachedRecordKeepsItsInstanceAndTakesTheSavedValues) {
  auto cachedTeam = std::make_shared<RqTeam>();
  cachedTeam->setId("t1");
  cachedTeam->setFieldValue("name", QStringLiteral("Old"));
  zym::ZymDataClient::client().addItemToCache(cachedTeam);
  auto edited = cachedTeam->cloneAs<RqTeam>();
  edited->setFieldValue("name", QStringLiteral("New"));

  ZymDataPost post = ZymDataPost::of<RqTeam>();
  post.setItemsToPost({edited});
  const ZymRecordList saved = testsupport::runTask(post.postItems());

  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]->state(), ZymDataItemState::fill);
  EXPECT_EQ(saved[0]->stringValue("name"), QStringLiteral("New"));
  EXPECT_EQ(cached<RqTeam>("t1"), cachedTeam);
  EXPECT_EQ(cachedTeam->stringValue("name"), QStringLiteral("New"));
  EXPECT_EQ(post.result(), saved);
}

TEST_F(PostDeleteTest, APostWithoutReferencePathsSendsNoQueryAndReadsNoReferents) {
  auto team = std::make_shared<RqTeam>();
  team->setId("t1");
  team->setFieldValue("cityId", QStringLiteral("c1"));
  ZymDataPost post = ZymDataPost::of<RqTeam>();
  post.setItemsToPost({team});
  (void)testsupport::runTask(post.postItems());

  ASSERT_EQ(server_.requestsTo(kTeamPost).size(), 1u);
  EXPECT_TRUE(server_.requestsTo(kTeamPost)[0].query.isEmpty());
  EXPECT_TRUE(server_.requestsTo("/Api/RqCity").empty());
}

TEST_F(PostDeleteTest, PostItemGivesNullForAnEmptyResultAndAPostAnswerMustBeAMap) {
  answerWith(kTeamPost, R"({"results":[]})");
  auto team = std::make_shared<RqTeam>();
  team->setId("t1");
  ZymDataPost post = ZymDataPost::of<RqTeam>();
  post.setItemsToPost({team});
  EXPECT_EQ(testsupport::runTask(post.postItem()), nullptr);

  answerWith(kTeamPost, R"([{"id":"t1"}])");
  const zym::ZymApiError error = apiFailure(post.postItems());
  EXPECT_EQ(error.code, zym::zym_api_code::unexpectedAnswer);
  EXPECT_EQ(server_.requestsTo(kTeamPost).size(), 2u);
}

TEST_F(PostDeleteTest, ARefusedPostIsNotRepeatedAndLeavesTheRecordAsItWas) {
  server_.failAlways(kTeamPost, backend::BackendReply::conflict("locked"));
  auto team = std::make_shared<RqTeam>();
  team->newRecord();
  team->setFieldValue("name", QStringLiteral("Mine"));
  const zym::ZymApiError error = apiFailure(team->post());
  EXPECT_EQ(error.code, 409);
  EXPECT_EQ(server_.requestsTo(kTeamPost).size(), 1u);
  EXPECT_EQ(team->state(), ZymDataItemState::create);
  EXPECT_EQ(team->stringValue("name"), QStringLiteral("Mine"));
}

TEST_F(PostDeleteTest, SeveralRecordsPostedOneByOneUseTheirOwnPostOneGoesInABatch) {
  auto a = std::make_shared<RqUpload>();
  a->setId("a");
  auto b = std::make_shared<RqUpload>();
  b->setId("b");
  ZymDataPost post = ZymDataPost::of<RqUpload>();
  post.setItemsToPost({a, b});
  const ZymRecordList result = testsupport::runTask(post.postItems());
  EXPECT_EQ(result, (ZymRecordList{a, b}));
  EXPECT_EQ(RqUpload::ownPosts(), (std::vector<QString>{"a", "b"}));
  EXPECT_TRUE(server_.requestsTo("/Api/RqUpload/Post").empty());

  post.setItemsToPost({a});
  (void)testsupport::runTask(post.postItems());
  EXPECT_EQ(server_.requestsTo("/Api/RqUpload/Post").size(), 1u);
  EXPECT_EQ(RqUpload::ownPosts().size(), 2u);
}

TEST_F(PostDeleteTest, DeletingSendsOneKeyMapPerRecordAndTheRecordsStayCached) {
  server_.putRecord("RqTeam", {{"id", "a"}, {"name", "A"}});
  server_.putRecord("RqTeam", {{"id", "b"}, {"name", "B"}});
  auto a = std::make_shared<RqTeam>();
  a->setId("a");
  zym::ZymDataClient::client().addItemToCache(a);
  auto b = std::make_shared<RqTeam>();
  b->setId("b");

  zym::ZymDataDelete deletion = zym::ZymDataDelete::of<RqTeam>({a, b});
  testsupport::runTask(deletion.deleteItems());

  const auto sent = server_.requestsTo("/Api/RqTeam/Delete");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json(), json::parse(R"([{"id":"a"},{"id":"b"}])"));
  EXPECT_EQ(server_.record("RqTeam", "b")->at("docState"), 2);
  EXPECT_EQ(cached<RqTeam>("a"), a);

  server_.putRecord("RqTeam", {{"id", "c"}});
  auto c = std::make_shared<RqTeam>();
  c->setId("c");
  testsupport::runTask(c->removeItem());
  EXPECT_EQ(server_.requestsTo("/Api/RqTeam/Delete").at(1).json(), json::parse(R"([{"id":"c"}])"));
}

}  // namespace
}  // namespace requesttest
