#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_date_helper.h"

namespace recordtest {
namespace {

using datetime::DateTime;
using zym::ZymValue;

class FieldKindsTest : public RecordTest {};

struct JsonCase {
  const char* field;
  json input;
  json written;
};

// What the server sends for a field, and what the record writes back for it.
TEST_F(FieldKindsTest, EveryKindRoundTripsThroughJson) {
  const JsonCase cases[] = {
      {"name", "Lions", "Lions"},
      {"name", "", ""},
      {"rank", 7, 7},
      {"rank", "12", 12},
      {"rank", "twelve", 0},
      {"rank", nullptr, 0},
      {"rating", 1.234, 1.23},
      {"rating", "1.234", 1.23},
      {"rating", 0.125, 0.13},
      {"rating", -0.125, -0.13},
      {"rating", 7, 7.0},
      {"rating", "seven", 0.0},
      {"rating", nullptr, 0.0},
      {"latitude", 55.123456789, 55.12345679},
      {"active", true, true},
      {"createdAt", "2024-03-07T10:15:30.123Z", "2024-03-07T10:15:30.123Z"},
      {"createdAt", "2024-03-07T13:15:30.123+03:00", "2024-03-07T10:15:30.123Z"},
      {"createdAt", "2024-03-07T10:00:00", "2024-03-07T07:00:00.000Z"},
      {"createdAt", "2024-03-07T10:15:30.1234567Z", "2024-03-07T10:15:30.123457Z"},
      {"createdAt", "2024-03-07T10:15:30.000001Z", "2024-03-07T10:15:30.000001Z"},
      {"createdAt", "", "1754-01-01T00:00:00.000Z"},
      {"createdAt", "   ", "1754-01-01T00:00:00.000Z"},
      {"createdAt", nullptr, "1754-01-01T00:00:00.000Z"},
      {"createdAt", "1700-05-05T00:00:00Z", "1754-01-01T00:00:00.000Z"},
      {"createdAt", "1754-01-01T00:00:00.000Z", "1754-01-01T00:00:00.000Z"},
      {"founded", "1990-05-17", "1990-05-17T00:00:00.000Z"},
      {"founded", "1990-05-17T00:00:00Z", "1990-05-17T00:00:00.000Z"},
      {"founded", "1990-05-17T00:00:00+03:00", "1990-05-17T00:00:00.000Z"},
      {"founded", "1990-05-17+03:00", "1990-05-17T00:00:00.000Z"},
      {"founded", "1990-05-17-05:00", "1990-05-17T00:00:00.000Z"},
      {"kickoff", "1970-01-01T18:30:00", "1970-01-01T18:30:00.000Z"},
      {"logo", "AQID", "AQID"},
      {"cityId", "c-1", "c-1"},
      {"sponsorId", "p-1.City", "p-1.City"},
      {"status", 2, 2},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.input.dump());
    const auto team = fromJson(json{{"id", "t-1"}, {c.field, c.input}});
    const json written = team->toJson();
    ASSERT_TRUE(written.contains(c.field));
    EXPECT_EQ(written[c.field], c.written);
    // What was written reads back to the same JSON.
    EXPECT_EQ(fromJson(written)->toJson()[c.field], c.written);
  }
}

TEST_F(FieldKindsTest, JsonHoldsOnlySetFieldsInFieldListOrderThenStates) {
  const auto team = fromJson(json{{"status", 1}, {"name", "Lions"}, {"id", ""}, {"unknown", 5}});
  const json written = team->toJson();
  EXPECT_EQ(written.dump(),
            R"({"id":"","name":"Lions","status":1,"state":0,"docState":0,"newTableLogic":true})");
}

TEST_F(FieldKindsTest, DateFormsStoreLocalOrWallValues) {
  struct Case {
    const char* field;
    const char* text;
    DateTime stored;
  };
  const Case cases[] = {
      // Date and time: local values, whatever the text's zone.
      {"createdAt", "2024-03-07T10:00:00", DateTime::local(2024, 3, 7, 10)},
      {"createdAt", "2024-03-07T10:00:00Z", DateTime::local(2024, 3, 7, 13)},
      // Date only and time only: UTC values holding the wall fields of the text.
      {"founded", "1990-05-17", DateTime::utc(1990, 5, 17)},
      {"founded", "1990-05-17T00:00:00+03:00", DateTime::utc(1990, 5, 17)},
      {"kickoff", "1970-01-01T18:30:00", DateTime::utc(1970, 1, 1, 18, 30)},
      {"founded", "", zym::ZymDateHelper::minDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.text);
    Team team;
    team.setFieldValue(c.field, QString::fromUtf8(c.text));
    const ZymValue stored = team.getFieldValue(c.field);
    ASSERT_TRUE(stored.isDateTime());
    EXPECT_EQ(*stored.dateTimeIf(), c.stored);
  }
}

TEST_F(FieldKindsTest, DateValuesWrittenDirectlyAreStoredAsTheirTextWouldBe) {
  Team team;
  team.setFieldValue("createdAt", DateTime::utc(2024, 3, 7, 10));
  EXPECT_EQ(team.dateValue("createdAt"), DateTime::local(2024, 3, 7, 13));
  team.setFieldValue("founded", DateTime::local(1990, 5, 17));
  EXPECT_EQ(team.dateValue("founded"), DateTime::utc(1990, 5, 17));
  // Any other field receives the date's text.
  team.setFieldValue("name", DateTime::utc(2024, 3, 7, 10));
  EXPECT_EQ(team.stringValue("name"), "2024-03-07T10:00:00.000Z");
}

TEST_F(FieldKindsTest, UnparsableDateFailsAndKeepsTheOldValue) {
  Team team;
  team.setFieldValue("createdAt", "2024-03-07T10:00:00Z");
  EXPECT_THROW(team.setFieldValue("createdAt", "07.03.2024"), datetime::DateTimeFormatError);
  EXPECT_EQ(team.dateValue("createdAt"), DateTime::utc(2024, 3, 7, 10).toLocal());
}

TEST_F(FieldKindsTest, UnsetFieldsReadAsTheirKindsDefault) {
  Team team;
  EXPECT_EQ(team.getFieldValue("name"), ZymValue(QString()));
  EXPECT_EQ(team.getFieldValue("rank"), ZymValue(0));
  EXPECT_TRUE(team.getFieldValue("rating").isDouble());
  EXPECT_EQ(team.getFieldValue("active"), ZymValue(false));
  EXPECT_EQ(team.getFieldValue("createdAt"), ZymValue(DateTime::local(1, 1, 1)));
  EXPECT_EQ(team.getFieldValue("logo"), ZymValue(QByteArray()));
  EXPECT_EQ(team.getFieldValue("cityId"), ZymValue(QString()));
  EXPECT_EQ(team.getFieldValue("status"), ZymValue(0));
  EXPECT_TRUE(team.getFieldValue("name", true).isNull());
  // Only a table part is stored by reading it, so the next JSON carries an empty list.
  EXPECT_FALSE(team.fieldValues().contains("name"));
  EXPECT_EQ(team.rowsValue("players")->size(), 0u);
  EXPECT_TRUE(team.fieldValues().contains("players"));
  EXPECT_EQ(team.toJson()["players"], json::array());
}

TEST_F(FieldKindsTest, SetFieldValueNormalisesValues) {
  auto city = cachedCity("c-1", "Kazan");
  Team team;
  team.setFieldValue("code", "ABCDEF");
  EXPECT_EQ(team.stringValue("code"), "ABCD");
  team.setFieldValue("name", QString(100, QLatin1Char('x')));
  EXPECT_EQ(team.stringValue("name").size(), 100);
  team.setFieldValue("status", MatchState::fromValue(2));
  EXPECT_EQ(team.getFieldValue("status"), ZymValue(2));
  team.setFieldValue("cityId", city);
  EXPECT_EQ(team.stringValue("cityId"), "c-1");
  team.setFieldValue("sponsorId", city);
  EXPECT_EQ(team.stringValue("sponsorId"), "c-1.City");
  team.setFieldValue("rank", 3.7);  // a real into an Int field is kept as it is
  EXPECT_EQ(team.getFieldValue("rank"), ZymValue(3.7));

  ShortCode code;
  code.setFieldValue("code", "ABCDEF");
  code.setFieldValue("label", "ABCDEF");
  EXPECT_EQ(code.stringValue("code"), "ABCDEF");
  EXPECT_EQ(code.stringValue("label"), "ABCD");

  EXPECT_THROW(team.setFieldValue("nope", 1), zym::ZymDataException);
  EXPECT_THROW((void)team.getFieldValue("nope"), zym::ZymDataException);
}

TEST_F(FieldKindsTest, BinaryKeepsItsValueForNullAndTakesByteLists) {
  Team team;
  team.setFieldValue("logo", "AQID");
  team.setFieldValue("logo", nullptr);
  EXPECT_EQ(team.bytesValue("logo"), QByteArray("\x01\x02\x03", 3));
  team.fromJson(json{{"logo", json::array({4, 5})}});
  EXPECT_EQ(team.bytesValue("logo"), QByteArray("\x04\x05", 2));
}

TEST_F(FieldKindsTest, OnlyTextLikeKindsClearTheUnrequestedMark) {
  struct Case {
    const char* field;
    ZymValue value;
    bool clears;
  };
  const Case cases[] = {
      {"name", ZymValue("x"), true},      {"active", ZymValue(true), true},
      {"cityId", ZymValue("c"), true},    {"status", ZymValue(1), true},
      {"rank", ZymValue(1), false},       {"rating", ZymValue(1.0), false},
      {"createdAt", ZymValue(""), false}, {"logo", ZymValue("AQID"), false},
  };
  for (const Case& c : cases) {
    Team team;
    team.setFieldEmpty(c.field);
    team.setFieldValue(c.field, c.value);
    EXPECT_EQ(!team.fieldValues().isUnrequested(c.field), c.clears) << c.field;
  }
}

TEST_F(FieldKindsTest, CompareToPerKind) {
  auto a = fromJson(json{{"id", "1"},
                         {"active", false},
                         {"rating", -0.0},
                         {"name", "B"},
                         {"createdAt", "2024-01-01T00:00:00Z"},
                         {"status", 1}});
  auto b = fromJson(json{{"id", "1"},
                         {"active", true},
                         {"rating", 0.0},
                         {"name", "a"},
                         {"createdAt", "2023-01-01T00:00:00Z"},
                         {"status", 1}});
  const auto compare = [&](const char* name) { return a->getField(name).compareTo(*a, *b); };
  EXPECT_EQ(compare("active"), -1);
  EXPECT_EQ(b->getField("active").compareTo(*b, *a), 1);
  EXPECT_EQ(compare("rating"), -1);  // negative zero first
  EXPECT_EQ(compare("name"), -1);    // "B" before "a" by code unit
  EXPECT_EQ(compare("createdAt"), 1);
  EXPECT_EQ(compare("status"), 0);
  EXPECT_EQ(compare("id"), 0);
}

TEST_F(FieldKindsTest, TablePartRowsReadFromJson) {
  PrintCapture print;
  const auto team = fromJson(json{
      {"id", "t-1"},
      {"players",
       json::array({json{{"id", "p-1"}, {"name", "Ann"}}, json{{"id", "p-1"}, {"name", "Copy"}},
                    json{{"name", "No id"}}, json{{"name", "No id either"}}, "p-3"})}});
  const auto rows = team->rowsValue("players");
  ASSERT_EQ(rows->size(), 4u);
  EXPECT_EQ((*rows)[0]->stringValue("name"), "Ann");
  EXPECT_EQ((*rows)[3]->id(), "p-3");
  EXPECT_EQ((*rows)[0]->docState(), zym::ZymDataItemDocState::saved);
  EXPECT_TRUE(team->isTableLoaded("players"));
  EXPECT_TRUE(print.contains("ОШИБКА RLF-62: дубликат строки в таб. части"));

  EXPECT_THROW(team->fromJson(json{{"players", json::array({42})}}), zym::ZymDataException);
  EXPECT_EQ(team->rowsValue("players")->size(), 4u);
}

TEST_F(FieldKindsTest, RestoringKeepsTheStoredRowStates) {
  const json stored{
      {"id", "t-1"},
      {"players", json::array({json{{"id", "p-1"}, {"docState", 0}},
                               json{{"id", "p-2"}, {"docState", 2}}, json{{"id", "p-3"}}})}};
  auto restored = std::make_shared<Team>();
  restored->restoreFromJson(stored);
  const auto rows = restored->rowsValue("players");
  EXPECT_EQ((*rows)[0]->docState(), zym::ZymDataItemDocState::created);
  EXPECT_EQ((*rows)[1]->docState(), zym::ZymDataItemDocState::deleted);
  EXPECT_EQ((*rows)[2]->docState(), zym::ZymDataItemDocState::saved);
  EXPECT_FALSE(restored->fieldValues().isRestoring());

  // From the server every row is saved.
  const auto read = fromJson(stored);
  for (const auto& row : *read->rowsValue("players")) {
    EXPECT_EQ(row->docState(), zym::ZymDataItemDocState::saved);
  }
}

TEST_F(FieldKindsTest, ExtensionTypesReplaceRows) {
  PrintCapture print;
  const auto album = fromJson<Album>(json{
      {"id", "a-1"},
      {"files",
       json::array({json{{"id", "f-1"}, {"extensionType", "ImageRecord"}},
                    json{{"id", "f-2"}, {"extensionType", "VideoRecord"}}, json{{"id", "f-3"}}})}});
  const auto rows = album->rowsValue("files");
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_NE(std::dynamic_pointer_cast<ImageRecord>((*rows)[0]), nullptr);
  EXPECT_EQ((*rows)[0]->docState(), zym::ZymDataItemDocState::created);
  EXPECT_EQ(typeid(*(*rows)[1]), typeid(FileRecord));
  EXPECT_EQ((*rows)[1]->docState(), zym::ZymDataItemDocState::saved);
  EXPECT_TRUE(print.contains("Unknown type VideoRecord"));
  // An image row writes its own type as extension type.
  EXPECT_EQ(album->toJson()["files"][0]["extensionType"], "ImageRecord");
}

TEST_F(FieldKindsTest, FormattedValues) {
  cachedCity("c-1", "Kazan");
  const auto team = fromJson(json{{"id", "t-1"},
                                  {"cityId", "c-1"},
                                  {"sponsorId", "c-9.City"},
                                  {"createdAt", "2024-03-07T10:00:00"},
                                  {"rank", 5}});
  EXPECT_EQ(team->getField("cityId").formattedValue(*team, "en"), "Kazan");
  EXPECT_EQ(team->getField("sponsorId").formattedValue(*team, "en"), "c-9.City");
  EXPECT_EQ(team->getField("createdAt").formattedValue(*team, "ru"), "07.03.24");
  EXPECT_EQ(team->getField("founded").formattedValue(*team, "ru"), "");
  EXPECT_EQ(team->getField("rank").formattedValue(*team, "en"), "5");
}

}  // namespace
}  // namespace recordtest
