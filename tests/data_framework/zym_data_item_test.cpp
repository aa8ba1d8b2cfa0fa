#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"

namespace recordtest {
namespace {

using zym::ZymDataItemDocState;
using zym::ZymDataItemState;

class DataItemTest : public RecordTest {};

TEST_F(DataItemTest, DeletedDocumentWritesItsKeyAndStatesOnly) {
  auto team = fromJson(json{{"id", "t-1"}, {"name", "Lions"}, {"rank", 3}});
  team->setDocState(ZymDataItemDocState::deleted);
  EXPECT_EQ(team->toJson().dump(), R"({"id":"t-1","state":3,"docState":2,"newTableLogic":true})");

  auto file = fromJson<FileRecord>(json{{"id", "f-1"}, {"name", "a.png"}});
  file->setDocState(ZymDataItemDocState::deleted);
  EXPECT_EQ(
      file->toJson().dump(),
      R"({"id":"f-1","extensionType":"FileRecord","state":3,"docState":2,"newTableLogic":true})");
}

TEST_F(DataItemTest, FromJsonSetsStates) {
  struct Case {
    json map;
    ZymDataItemState state;
    ZymDataItemDocState docState;
  };
  const Case cases[] = {
      {json{{"id", "t-1"}}, ZymDataItemState::fill, ZymDataItemDocState::created},
      {json{{"id", ""}}, ZymDataItemState::unknown, ZymDataItemDocState::created},
      {json{{"id", "00000000-0000-0000-0000-000000000000"}}, ZymDataItemState::unknown,
       ZymDataItemDocState::created},
      {json{{"id", "t-1"}, {"state", 2}, {"docState", 16}}, ZymDataItemState::edit,
       ZymDataItemDocState::predefined},
      {json{{"state", 1}, {"docState", 8}}, ZymDataItemState::create, ZymDataItemDocState::handled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map.dump());
    const auto team = fromJson(c.map);
    EXPECT_EQ(team->state(), c.state);
    EXPECT_EQ(team->docState(), c.docState);
    EXPECT_GT(team->loadTime(), 0);
    EXPECT_FALSE(team->readFromServer());
  }
}

TEST_F(DataItemTest, BadStateIndexFailsAfterTheFieldsWereWritten) {
  for (const json& state : {json(4), json(-1), json("fill"), json(1.5)}) {
    Team team;
    EXPECT_THROW(team.fromJson(json{{"id", "t-1"}, {"state", state}}), zym::ZymDataException);
    EXPECT_EQ(team.id(), "t-1");
  }
  Team team;
  EXPECT_THROW(team.fromJson(json{{"docState", 17}}), zym::ZymDataException);
}

TEST_F(DataItemTest, ToJsonNeedsTheTypesProvider) {
  client().getParamList(zym::ZymItemType::of<Team>()).remoteProvider.reset();
  Team team;
  try {
    (void)team.toJson();
    FAIL() << "no provider, no JSON";
  } catch (const zym::ZymDataException& error) {
    EXPECT_EQ(error.message(), "RemoteProvider not set");
  }
}

TEST_F(DataItemTest, AdditionalDataOfExtensibleTypes) {
  PrintCapture print;
  struct Case {
    json additional;
    bool written;
    std::int64_t width;
  };
  const Case cases[] = {
      {"   ", false, 0},
      {nullptr, false, 0},
      {R"({"width": 640, "height": 480})", true, 640},
      {json{{"width", 320}}, true, 320},
      {"not json", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.additional.dump());
    const auto file =
        fromJson<FileRecord>(json{{"id", "f-1"}, {"additionalProperties", c.additional}});
    EXPECT_EQ(file->intValue("width"), c.width);
    EXPECT_EQ(file->toJson().contains("additionalProperties"), c.written);
  }
  EXPECT_TRUE(print.contains(
      "FileRecord.additionalProperties: значение не является JSON, дополнительные поля пропущены"));
}

TEST_F(DataItemTest, CloneKeepsIdentityAndCloneAsCopyMakesANewRecord) {
  auto team = fromJson(
      json{{"id", "t-1"},
           {"name", "Lions"},
           {"players", json::array({json{{"id", "p-1"}, {"ownerId", "t-1"}, {"name", "Ann"}},
                                    json{{"id", "p-2"}, {"ownerId", "t-1"}, {"name", "Bob"}}})}});
  team->setReadFromServer(true);
  team->setStorageType(zym::ZymDataStorageType::local);

  const auto clone = team->cloneAs<Team>();
  EXPECT_EQ(clone->id(), "t-1");
  EXPECT_EQ(clone->state(), ZymDataItemState::fill);
  EXPECT_EQ(clone->loadTime(), team->loadTime());
  EXPECT_EQ(clone->storageType(), zym::ZymDataStorageType::local);
  EXPECT_FALSE(clone->readFromServer());
  EXPECT_EQ(clone->stringValue("name"), "Lions");
  ASSERT_EQ(clone->players().rows().size(), 2u);
  EXPECT_NE(clone->players().rows()[0], team->players().rows()[0]);
  EXPECT_EQ(clone->players().rows()[0]->id(), "p-1");
  EXPECT_EQ(clone->players().rows()[0]->stringValue("ownerId"), "t-1");

  const auto copy = team->cloneAs<Team>(true);
  EXPECT_NE(copy->id(), "t-1");
  EXPECT_TRUE(copy->isNotEmpty());
  EXPECT_EQ(copy->stringValue("name"), "Lions");
  EXPECT_EQ(copy->state(), ZymDataItemState::create);
  EXPECT_EQ(copy->docState(), ZymDataItemDocState::created);
  EXPECT_EQ(client().getItemsFromCache(zym::ZymItemType::of<Team>(), copy->id(), true), copy);
  const auto rows = copy->players().rows();
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    EXPECT_NE(row->id(), "p-1");
    EXPECT_NE(row->id(), "p-2");
    EXPECT_EQ(row->state(), ZymDataItemState::create);
    EXPECT_EQ(row->stringValue("ownerId"), copy->id());
  }
  EXPECT_EQ(rows[1]->stringValue("name"), "Bob");
}

TEST_F(DataItemTest, CopyFieldValuesOptions) {
  auto source = fromJson(json{{"id", "t-1"}, {"name", "Lions"}, {"code", "LI"}, {"rank", 4}});
  source->setFieldEmpty("rating");

  Team excluded;
  excluded.copyFieldValues(*source, {.excludeFields = {"name"}});
  EXPECT_EQ(excluded.stringValue("code"), "LI");
  EXPECT_FALSE(excluded.fieldValues().contains("name"));
  EXPECT_TRUE(excluded.fieldValues().isUnrequested("rating"));
  // An unset, requested source field gives the target its default.
  EXPECT_TRUE(excluded.fieldValues().contains("active"));

  Team mapped;
  mapped.copyFieldValues(*source, {.onlyMapFields = true, .translateMap = {{"code", "name"}}});
  EXPECT_EQ(mapped.stringValue("name"), "LI");
  EXPECT_EQ(mapped.fieldValues().keys(), QStringList{"name"});

  Team noEmpty;
  noEmpty.copyFieldValues(*source,
                          {.copyEmptyFields = false, .includeFields = QStringList{"rating"}});
  EXPECT_FALSE(noEmpty.fieldValues().isUnrequested("rating"));
}

TEST_F(DataItemTest, CopyingATablePartKeepsTargetRowsById) {
  auto target = fromJson(json{{"id", "t-1"},
                              {"players", json::array({json{{"id", "p-1"}, {"name", "Old"}},
                                                       json{{"id", "p-9"}, {"name", "Gone"}}})}});
  const auto keptRow = (*target->rowsValue("players"))[0];
  auto source = fromJson(json{{"id", "t-1"},
                              {"players", json::array({json{{"id", "p-2"}, {"name", "New"}},
                                                       json{{"id", "p-1"}, {"name", "Ann"}}})}});
  target->copyFieldValues(*source);
  const auto rows = target->rowsValue("players");
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0]->id(), "p-2");
  EXPECT_EQ((*rows)[1], keptRow);
  EXPECT_EQ(keptRow->stringValue("name"), "Ann");
}

TEST_F(DataItemTest, EqualityIsSameTypeAndSameKey) {
  auto team = fromJson(json{{"id", "x-1"}, {"name", "A"}});
  auto sameTeam = fromJson(json{{"id", "x-1"}, {"name", "B"}});
  auto otherTeam = fromJson(json{{"id", "x-2"}});
  auto city = fromJson<City>(json{{"id", "x-1"}});
  EXPECT_TRUE(*team == *sameTeam);
  EXPECT_EQ(team->hashCode(), sameTeam->hashCode());
  EXPECT_FALSE(*team == *otherTeam);
  EXPECT_FALSE(*team == *city);
  EXPECT_FALSE(*city == *team);

  EXPECT_TRUE(*MatchState::live() == *MatchState::live());
  EXPECT_EQ(MatchState::live()->hashCode(), MatchState::live()->hashCode());
  EXPECT_FALSE(*MatchState::live() == *MatchState::over());
  EXPECT_FALSE(*MatchState::none() == *Colour::none());

  Note a;
  Note b;
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
}

TEST_F(DataItemTest, EqualHashesAreNoEquality) {
  // Every record of this type hashes alike, as ids with colliding hashes would.
  class Collider final : public Declared<Collider> {
   public:
    void initialize() override { addField(std::make_shared<zym::ZymDataStringField>("id"), true); }
    [[nodiscard]] std::size_t hashCode() const override { return 7; }
  };
  client().registerDataItem(std::make_shared<Collider>(), provider_);
  auto a = fromJson<Collider>(json{{"id", "a"}});
  auto b = fromJson<Collider>(json{{"id", "b"}});
  auto a2 = fromJson<Collider>(json{{"id", "a"}});
  EXPECT_EQ(a->hashCode(), b->hashCode());
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(*a == *a2);
  EXPECT_FALSE(zym::ZymValue(a) == zym::ZymValue(b));
}

TEST_F(DataItemTest, IsEqualComparesEveryField) {
  auto a = fromJson(json{{"id", "1"}, {"name", "A"}, {"rank", 2}});
  auto b = fromJson(json{{"id", "1"}, {"name", "A"}, {"rank", 2}});
  EXPECT_TRUE(a->isEqual(*b));
  b->setFieldValue("rank", 3);
  EXPECT_FALSE(a->isEqual(*b));
}

TEST_F(DataItemTest, ValidationOfRequiredFields) {
  const auto empty = std::make_shared<Team>();
  const auto result = empty->validateFieldValues();
  EXPECT_FALSE(result.isValid());
  EXPECT_EQ(result.message("name"), "Не заполнено обязательное поле Team name");
  EXPECT_EQ(result.message("rank"), "Не заполнено обязательное поле rank");
  EXPECT_EQ(result.message("status"), "Не заполнено обязательное поле status");
  EXPECT_EQ(result.messages().size(), 4u);

  // An enumeration passes when set, even to 0; a set field equal to its default fails;
  // an unrequested field fails even with a value of its kind.
  const auto team = fromJson(json{{"name", "Lions"},
                                  {"rank", 0},
                                  {"status", 0},
                                  {"players", json::array({json{{"id", "p-1"}}})}});
  team->setFieldEmpty("name");
  team->setFieldValue("rank", 0);
  const auto second = team->validateFieldValues();
  EXPECT_EQ(second.messages().size(), 2u);
  EXPECT_FALSE(second.message("name").isEmpty());
  EXPECT_FALSE(second.message("rank").isEmpty());

  team->fieldValues().unmarkUnrequested("name");
  team->setFieldValue("rank", 1);
  EXPECT_TRUE(team->validateFieldValues().isValid());
}

TEST_F(DataItemTest, EmptinessAndTypeData) {
  struct Case {
    const char* id;
    bool empty;
  };
  for (const Case& c : {Case{"", true}, Case{"00000000-0000-0000-0000-000000000000", true},
                        Case{"t-1", false}, Case{" ", false}}) {
    Team team;
    team.setFieldValue("id", c.id);
    EXPECT_EQ(team.isEmpty(), c.empty) << c.id;
  }
  EXPECT_TRUE(Note().isEmpty());
  Team team;
  EXPECT_EQ(team.primaryKeyField(), "id");
  EXPECT_EQ(Note().primaryKeyField(), "");
  EXPECT_EQ(team.apiPostItems(), "/Api/Team/Post");
  EXPECT_EQ(team.apiDeleteItems(), "/Api/Team/Delete");
  EXPECT_EQ(team.searchFieldList(), (QStringList{"name", "code", "rank", "rating", "latitude",
                                                 "logo", "cityId", "players"}));
}

TEST_F(DataItemTest, BaseOperationsThatDeclarationsMustSupply) {
  zym::ZymDataItem bare;
  try {
    (void)bare.apiRequestItems();
    FAIL();
  } catch (const zym::ZymDataException& error) {
    EXPECT_EQ(error.message(), "api Request Items is not overrided");
  }
  try {
    (void)bare.getNewObject();
    FAIL();
  } catch (const zym::ZymDataException& error) {
    EXPECT_EQ(error.message(), "getNewObject for type ZymDataItem is not defined");
  }
  EXPECT_EQ(bare.id(), "");
  EXPECT_EQ(bare.typeName(), "ZymDataItem");
}

TEST_F(DataItemTest, ReadingAnUnrequestedFieldIsReportedOncePerTypeAndField) {
  QStringList reports;
  zym::ZymFieldUsage::onEmptyFieldAccess() = [&](const QString& type, const QString& field,
                                                 const zym::ZymDataItem* owner) {
    reports << type + "." + field;
    EXPECT_NE(owner, nullptr);
  };
  Team team;
  team.setFieldEmpty("name");
  EXPECT_EQ(team.stringValue("name"), "");
  EXPECT_EQ(team.stringValue("name"), "");
  City city;
  city.setFieldEmpty("name");
  (void)city.stringValue("name");
  EXPECT_EQ(reports, (QStringList{"Team.name", "City.name"}));
  // A requested field that is unset is not reported.
  (void)team.stringValue("code");
  EXPECT_EQ(reports.size(), 2);
}

TEST_F(DataItemTest, IndexOperatorsReadAndWriteValues) {
  Team team;
  team["name"] = "Lions";
  team["rank"] = 9;
  const Team& view = team;
  EXPECT_EQ(view["name"], zym::ZymValue("Lions"));
  EXPECT_EQ(static_cast<zym::ZymValue>(team["rank"]), zym::ZymValue(9));
}

TEST_F(DataItemTest, NewRecordGetsAnIdAndEntersTheCache) {
  auto team = std::make_shared<Team>();
  team->newRecord();
  EXPECT_EQ(team->id().size(), 36);
  EXPECT_EQ(team->state(), ZymDataItemState::create);
  EXPECT_EQ(client().getItemsFromCache(zym::ZymItemType::of<Team>(), team->id(), true), team);
}

}  // namespace
}  // namespace recordtest
