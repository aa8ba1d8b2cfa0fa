#include "data_framework/requests/zym_data_request.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace requesttest {
namespace {

using zym::ZymCompare;
using zym::ZymComparisonOperator;
using zym::ZymDataRequest;
using zym::ZymDataRequestParams;
using zym::ZymLogicalOperator;

constexpr auto kTeams = "/Api/RqTeam";

class DeepInputTest : public RequestTest {};

TEST_F(DeepInputTest, AnAnswerNestedSixtyThousandLevelsIsUnreadableJsonNotACrash) {
  constexpr int kLevels = 60'000;
  const QByteArray body = R"({"results":[{"id":"t1","name":)" + QByteArray(kLevels, '[') +
                          QByteArray(kLevels, ']') + "}]}";
  answerWith(kTeams, body);
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();

  const zym::ZymApiError error =
      apiFailure(request.requestItems(ZymDataRequestParams(), {.loadReference = QStringList{}}));

  EXPECT_EQ(error.code, zym::zym_api_code::unexpectedAnswer);
  const QString message = error.message.value_or(QString());
  EXPECT_TRUE(message.contains(QStringLiteral("Ответ не является JSON."))) << message.toStdString();
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 1u);
  EXPECT_EQ(cachedCount(zym::ZymItemType::of<RqTeam>()), 0);
}

TEST_F(DeepInputTest, TheBackEndReadsAFilterOfNestedGroups) {
  server_.putRecord("RqTeam", {{"id", "a"}, {"rank", 1}});
  server_.putRecord("RqTeam", {{"id", "b"}, {"rank", 2}});
  server_.putRecord("RqTeam", {{"id", "c"}, {"rank", 3}});
  // 100 groups, alternately and / or, around one condition: three JSON levels per group.
  constexpr int kLevels = 100;
  ZymCompare filter;
  filter.add("rank", 1, ZymComparisonOperator::Greater);
  for (int level = 1; level < kLevels; ++level) {
    ZymCompare outer(level % 2 == 0 ? ZymLogicalOperator::And : ZymLogicalOperator::Or);
    outer.add("cmp", std::move(filter));
    filter = std::move(outer);
  }

  const auto teams = testsupport::runTask(zym::ZymDataItem::select<RqTeam>(
      ZymDataRequestParams({.compare = std::move(filter)}), {.loadReference = QStringList{}}));

  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0]->id(), QStringLiteral("b"));
  EXPECT_EQ(teams[1]->id(), QStringLiteral("c"));
}

}  // namespace
}  // namespace requesttest
