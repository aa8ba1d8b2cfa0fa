#include "data_framework/requests/zym_answer_reader.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_malformed_answer.h"
#include "tests/data_framework/requests/request_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace requesttest {
namespace {

using zym::ZymDataRequest;
using zym::ZymDataRequestParams;
using zym::ZymItemType;
using zym::ZymRecordList;

constexpr auto kTeams = "/Api/RqTeam";

class AnswerShapesTest : public RequestTest {
 protected:
  // Reads teams without referents, so only the answer itself matters.
  ZymRecordList readTeams(ZymDataRequest& request) {
    return testsupport::runTask(
        request.requestItems(ZymDataRequestParams(), {.loadReference = QStringList{}}));
  }
};

struct ShapeCase {
  const char* name;
  const char* body;
  std::vector<QString> ids;
  std::optional<std::int64_t> totalCount;
};

class AnswerShapeCases : public AnswerShapesTest,
                         public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(AnswerShapeCases, RowsBecomeCachedTeamsAndTheCountIsRead) {
  const ShapeCase& shape = GetParam();
  answerWith(kTeams, shape.body);
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const ZymRecordList items = readTeams(request);

  ASSERT_EQ(items.size(), shape.ids.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    ASSERT_NE(std::dynamic_pointer_cast<RqTeam>(items[i]), nullptr);
    EXPECT_EQ(items[i]->id(), shape.ids[i]);
    EXPECT_TRUE(items[i]->readFromServer());
    EXPECT_EQ(items[i]->state(), zym::ZymDataItemState::fill);
    EXPECT_EQ(cached<RqTeam>(shape.ids[i]), items[i]);
  }
  EXPECT_EQ(request.totalCount(), shape.totalCount);
  EXPECT_EQ(request.items().size(), shape.ids.size());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AnswerShapeCases,
    ::testing::Values(
        ShapeCase{"BareList",
                  R"([{"id":"t1","name":"Reds"},{"id":"t2","name":"Blues"}])",
                  {"t1", "t2"},
                  std::nullopt},
        ShapeCase{"Results", R"({"results":[{"id":"t1"}]})", {"t1"}, std::nullopt},
        ShapeCase{"UnderscoredResults", R"({"_results_":[{"id":"t2"}]})", {"t2"}, std::nullopt},
        ShapeCase{"CountAsText", R"({"results":[{"id":"t1"}],"resultsCount":"17"})", {"t1"}, 17},
        ShapeCase{"CountAsNumber", R"({"resultsCount":42,"results":[{"id":"t1"}]})", {"t1"}, 42},
        ShapeCase{"CountInAOneElementList", R"({"results":[],"resultsCount":[5]})", {}, 5},
        ShapeCase{
            "CountInATwoElementList", R"({"results":[],"resultsCount":[5,6]})", {}, std::nullopt},
        ShapeCase{
            "CountTextNotANumber", R"({"results":[],"resultsCount":"many"})", {}, std::nullopt},
        ShapeCase{"MapWithoutResults", R"({"resultsCount":"3"})", {}, 3},
        ShapeCase{"EmptyBody", "", {}, std::nullopt},
        ShapeCase{"EmptyText", R"("")", {}, std::nullopt},
        ShapeCase{"Null", "null", {}, std::nullopt}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

struct MalformedCase {
  const char* name;
  const char* body;
  QByteArray contentType;
  const char* detail;
};

class MalformedAnswerCases : public AnswerShapesTest,
                             public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedAnswerCases, FailWithCodeThreeOnceAndCacheNothing) {
  const MalformedCase& bad = GetParam();
  answerWith(kTeams, bad.body, bad.contentType);
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();

  const zym::ZymApiError error =
      apiFailure(request.requestItems(ZymDataRequestParams(), {.loadReference = QStringList{}}));

  EXPECT_EQ(error.code, zym::zym_api_code::unexpectedAnswer);
  const QString message = error.message.value_or(QString());
  EXPECT_TRUE(message.startsWith(QStringLiteral("Сервер вернул ответ неожиданной формы. ")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(bad.detail))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("Запрос: ") + server_.baseUrl() + kTeams));
  EXPECT_TRUE(message.contains(QStringLiteral("Тип данных: RqTeam.")));
  // Never repeated, nothing of the answer cached.
  EXPECT_EQ(server_.requestsTo(kTeams).size(), 1u);
  EXPECT_TRUE(recordedWaits().empty());
  EXPECT_EQ(cachedCount(ZymItemType::of<RqTeam>()), 0);
  EXPECT_EQ(cachedCount(ZymItemType::of<RqCity>()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MalformedAnswerCases,
    ::testing::Values(
        MalformedCase{"BrokenJson", R"({"results":[{"id":"t1"})", "application/json",
                      "Ответ не является JSON."},
        MalformedCase{"PlainText", "Service temporarily unavailable", "text/plain",
                      "Ожидался массив объектов."},
        MalformedCase{"Number", "7", "application/json", "Ожидался массив объектов."},
        MalformedCase{"RowNotAMap", R"([{"id":"t1"},5])", "application/json",
                      "Элемент [1] массива — не объект."},
        MalformedCase{"ResultsNotAList", R"({"results":{"id":"t1"}})", "application/json",
                      "Значение \"results\" — не массив."},
        // The bad part comes after rows that were fine: they must not be cached either.
        MalformedCase{"ReferencedNotAList", R"({"results":[{"id":"t1"}],"rqCity":{"id":"c1"}})",
                      "application/json", "Значение \"rqCity\" — не массив."}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(AnswerShapesTest, ALongMalformedAnswerIsShownCutToTwoHundredCharacters) {
  const QByteArray body = "start" + QByteArray(300, 'x');
  answerWith(kTeams, body, "text/plain");
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const zym::ZymApiError error =
      apiFailure(request.requestItems(ZymDataRequestParams(), {.loadReference = QStringList{}}));
  const QString message = error.message.value_or(QString());
  EXPECT_TRUE(message.endsWith(QStringLiteral("Начало ответа: ") +
                               QString::fromLatin1(body.left(200)) + QStringLiteral("...")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("Тип ответа: string.")));
}

TEST_F(AnswerShapesTest, ReferencedRecordsOfTheAnswerAreCachedAndNotRequestedAgain) {
  answerWith(kTeams, R"({"results":[{"id":"t1","cityId":"c1"}],
                        "rqCity":[{"id":"c1","name":"Kazan"}],
                        "noSuchType":[{"id":"x"}]})");
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const ZymRecordList items = testsupport::runTask(
      request.requestItems(ZymDataRequestParams(), {.loadReference = QStringList{"cityId"}}));

  ASSERT_EQ(items.size(), 1u);
  auto city = items[0]->getReferentAs<RqCity>("cityId");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->stringValue("name"), QStringLiteral("Kazan"));
  EXPECT_EQ(city->state(), zym::ZymDataItemState::fill);
  EXPECT_TRUE(server_.requestsTo("/Api/RqCity").empty());
  EXPECT_TRUE(logged(QStringLiteral("ERROR: RqTeam.NoSuchType not found")));
}

TEST_F(AnswerShapesTest, RowsOfAnExtensibleTypeBecomeTheSubtypeTheyName) {
  answerWith("/Api/RqFile", R"([{"id":"f1","extensionType":"RqPhoto"},
                                {"id":"f2","extensionType":"RqVideo"},
                                {"id":"f3"}])");
  ZymDataRequest request = ZymDataRequest::of<RqFile>();
  const ZymRecordList items = testsupport::runTask(
      request.requestItems(ZymDataRequestParams(), {.loadReference = QStringList{}}));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_NE(std::dynamic_pointer_cast<RqPhoto>(items[0]), nullptr);
  EXPECT_EQ(items[1]->typeName(), QStringLiteral("RqFile"));
  EXPECT_EQ(items[2]->typeName(), QStringLiteral("RqFile"));
  EXPECT_TRUE(logged(QStringLiteral("Unknown type RqVideo")));
}

TEST_F(AnswerShapesTest, NeededFieldsLeaveTheOtherFieldsUnrequestedOnResultsAndReferents) {
  answerWith(kTeams, R"({"results":[{"id":"t1","name":"Reds","cityId":"c1"}],
                        "rqCity":[{"id":"c1","name":"Kazan"}]})");
  ZymDataRequestParams params;
  params.setNeededFields(QStringList{"id", " name", "cityId.name"});
  params.setReferenceList(QStringList{"cityId"});
  ZymDataRequest request = ZymDataRequest::of<RqTeam>();
  const ZymRecordList items = testsupport::runTask(request.requestItems(params));

  ASSERT_EQ(items.size(), 1u);
  const QStringList teamUnrequested = items[0]->fieldValues().unrequestedFields();
  EXPECT_EQ(teamUnrequested, (QStringList{"rank", "stageId", "sponsorId"}));
  const auto city = cached<RqCity>("c1");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->fieldValues().unrequestedFields(), QStringList{"id"});
  EXPECT_EQ(city->stringValue("name"), QStringLiteral("Kazan"));
}

TEST(AnswerReaderTest, PreviewFoldsWhiteSpaceAndCounts) {
  EXPECT_EQ(zym::ZymMalformedAnswer::preview(json("  a \n\t b  ")), QStringLiteral("a b"));
  EXPECT_EQ(zym::ZymMalformedAnswer::preview(json::parse(R"({"a": [1, 2]})")),
            QStringLiteral("{\"a\":[1,2]}"));
  EXPECT_EQ(zym::ZymAnswerReader::readCount(json("1x")), std::nullopt);
  EXPECT_EQ(zym::ZymAnswerReader::readCount(json(true)), std::nullopt);
  EXPECT_EQ(zym::ZymAnswerReader::readCount(json::parse("[\"8\"]")), 8);
}

}  // namespace
}  // namespace requesttest
