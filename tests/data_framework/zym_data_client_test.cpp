#include "record_fixture.h"

#include "platform/runtime/errors.h"

namespace recordtest {
namespace {

using zym::ZymItemType;

class DataClientTest : public RecordTest {};

TEST_F(DataClientTest, RegistersTypesInOrder) {
  EXPECT_EQ(client().registeredDataItemsCount(), 10);
  EXPECT_EQ(client().getAllRegisteredServerNames().mid(0, 4),
            (QStringList{"City", "MatchState", "Colour", "Team"}));
  EXPECT_TRUE(client().isRegistered(ZymItemType::of<Team>()));
  EXPECT_TRUE(client().isRegisteredByServerName("ImageRecord"));
  EXPECT_FALSE(client().isRegisteredByServerName("Nope"));
  EXPECT_EQ(client().getTypeByName("Team"), ZymItemType::of<Team>());
  EXPECT_EQ(client().getTypeByServerName("City"), ZymItemType::of<City>());
  EXPECT_NE(std::dynamic_pointer_cast<Team>(client().getNewObjectByTypeName("Team")), nullptr);
  EXPECT_EQ(client().getFieldList(ZymItemType::of<City>()).names(), (QStringList{"id", "name"}));
}

TEST_F(DataClientTest, RegisteringTwiceRefillsTheType) {
  client().registerDataItem(std::make_shared<City>());
  EXPECT_EQ(client().registeredDataItemsCount(), 10);
  EXPECT_EQ(client().getFieldList(ZymItemType::of<City>()).size(), 2);
  EXPECT_EQ(client().getTypeByServerName("City"), ZymItemType::of<City>());
  // The provider given the first time stays when the second registration names none.
  EXPECT_NE(City().remoteProvider(), nullptr);
}

TEST_F(DataClientTest, LookupsOfUnregisteredTypesFailWithTheirName) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[] { (void)client().getNewObjectByTypeName("Nope"); },
       "getNewObjectByTypeName: Nope not registered (registered types: 10)"},
      {[] { (void)client().getTypeByName("Nope"); },
       "getTypeByName: Nope not registered (registered types: 10)"},
      {[] { (void)client().getTypeByServerName("Nope"); },
       "getTypeByServerName: Nope not registered (registered types: 10)"},
      {[] { (void)client().getFieldList(ZymItemType::of<zym::ZymDataItem>()); },
       "getFieldList: ZymDataItem not found"},
      {[] { (void)client().getPredefinedList(ZymItemType::of<zym::ZymDataItem>()); },
       "getPredefinedList: ZymDataItem not found"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no failure for " << c.message;
    } catch (const runtime::ArgumentError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  const testsupport::ScopedDataContext empty;  // nothing registered
  EXPECT_THROW((void)client().getNewObjectByTypeName("Team"), runtime::ArgumentError);
  try {
    (void)client().getNewObjectByTypeName("Team");
  } catch (const runtime::ArgumentError& error) {
    EXPECT_STREQ(error.what(), "getNewObjectByTypeName: Team not registered (registered types: 0)");
  }
}

TEST_F(DataClientTest, CacheKeepsOneInstancePerTypeAndId) {
  auto first = fromJson(json{{"id", "t-1"}, {"name", "Lions"}, {"rank", 1}});
  auto second =
      fromJson(json{{"id", "t-1"}, {"name", "Tigers"}, {"rank", 2}, {"state", 2}, {"docState", 1}});
  client().addItemsToCache({first});
  client().addItemsToCache({second});
  const auto cached = client().getItemsFromCache(ZymItemType::of<Team>(), "t-1");
  EXPECT_EQ(cached, first);
  EXPECT_EQ(first->stringValue("name"), "Tigers");
  EXPECT_EQ(first->intValue("rank"), 2);
  // The merge brings values only: the cached instance keeps its own states.
  EXPECT_EQ(first->state(), zym::ZymDataItemState::fill);
  EXPECT_EQ(first->docState(), zym::ZymDataItemDocState::created);
  EXPECT_EQ(client().getCachedItemIds(ZymItemType::of<Team>()), QStringList{"t-1"});
}

TEST_F(DataClientTest, MergingAPartialCopyKeepsTheFieldsItDidNotCarry) {
  auto full = fromJson(json{{"id", "t-1"},
                            {"name", "Lions"},
                            {"rank", 1},
                            {"code", "LI"},
                            {"players", json::array({json{{"id", "p-1"}}})}});
  client().addItemToCache(full);
  // A later answer that asked for fewer fields: rank only, and name marked unrequested.
  auto partial = fromJson(json{{"id", "t-1"}, {"rank", 5}});
  partial->setFieldEmpty("name");
  client().addItemToCache(partial);
  EXPECT_EQ(full->intValue("rank"), 5);
  EXPECT_EQ(full->stringValue("name"), "Lions");
  EXPECT_EQ(full->stringValue("code"), "LI");
  EXPECT_EQ(full->rowsValue("players")->size(), 1u);
  // So the next post still sends them.
  EXPECT_EQ(full->toJson()["name"], "Lions");
}

TEST_F(DataClientTest, MergingAPartialCopyKeepsTheRowFieldsItDidNotCarry) {
  auto full =
      fromJson(json{{"id", "t-1"},
                    {"players", json::array({json{{"id", "p-1"}, {"name", "Ann"}, {"number", 7}},
                                             json{{"id", "p-2"}, {"name", "Bob"}}})}});
  client().addItemToCache(full);
  const zym::ZymDataItemPtr ann = full->rowsValue("players")->at(0);
  // A later answer whose rows carry fewer fields: p-1 its number only, and a new row p-3.
  auto partial = fromJson(json{{"id", "t-1"},
                               {"players", json::array({json{{"id", "p-1"}, {"number", 9}},
                                                        json{{"id", "p-3"}, {"name", "Cid"}}})}});
  client().addItemToCache(partial);

  const zym::ZymRecordListPtr rows = full->rowsValue("players");
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ(rows->at(0), ann);
  EXPECT_EQ(ann->intValue("number"), 9);
  EXPECT_EQ(ann->stringValue("name"), "Ann");
  EXPECT_EQ(rows->at(1)->id(), "p-3");
  EXPECT_EQ(rows->at(1)->stringValue("name"), "Cid");
  // So the next post of the owner still sends the row's name.
  const json posted = full->toJson();
  EXPECT_EQ(posted["players"][0]["name"], "Ann");
  EXPECT_EQ(posted["players"][0]["number"], 9);
}

TEST_F(DataClientTest, ItemsWithoutKeyAreNotCached) {
  client().addItemToCache(fromJson(json{{"id", ""}}));
  auto note = std::make_shared<Note>();
  client().addItemToCache(note);
  EXPECT_TRUE(client().getCachedItemIds(ZymItemType::of<Team>()).isEmpty());
  EXPECT_TRUE(client().getCachedItemIds(ZymItemType::of<Note>()).isEmpty());
  // The all-zero GUID is a key like any other.
  client().addItemToCache(fromJson(json{{"id", "00000000-0000-0000-0000-000000000000"}}));
  EXPECT_EQ(client().getCachedItemIds(ZymItemType::of<Team>()).size(), 1);
}

TEST_F(DataClientTest, AMixedListIsCachedPerType) {
  auto team = fromJson(json{{"id", "x-1"}});
  auto city = fromJson<City>(json{{"id", "x-1"}, {"name", "Kazan"}});
  client().addItemsToCache({team, city});
  EXPECT_EQ(client().getItemsFromCache(ZymItemType::of<Team>(), "x-1", true), team);
  EXPECT_EQ(client().getItemsFromCache(ZymItemType::of<City>(), "x-1", true), city);
}

TEST_F(DataClientTest, ABucketHoldingAnotherTypeTakesTheNewInstance) {
  auto file = fromJson<FileRecord>(json{{"id", "f-1"}});
  auto image = fromJson<ImageRecord>(json{{"id", "f-1"}});
  auto& bucket = client().itemsCacheByType(ZymItemType::of<FileRecord>());
  bucket.add(file);
  bucket.add(image);
  EXPECT_EQ(bucket.getItem("f-1")->item, image);
}

TEST_F(DataClientTest, MissingItemsGiveANewEmptyInstanceOrNothing) {
  const auto fresh = client().getItemsFromCache(ZymItemType::of<Team>(), "t-9");
  ASSERT_NE(std::dynamic_pointer_cast<Team>(fresh), nullptr);
  EXPECT_TRUE(fresh->isEmpty());
  EXPECT_EQ(client().getItemsFromCache(ZymItemType::of<Team>(), "t-9", true), nullptr);
  EXPECT_TRUE(client().getCachedItemIds(ZymItemType::of<Team>()).isEmpty());
}

TEST_F(DataClientTest, TypedLookupFindsSubtypes) {
  auto image = fromJson<ImageRecord>(json{{"id", "f-1"}});
  client().addItemToCache(image);
  EXPECT_EQ(client().getItemsFromCacheTyped<FileRecord>("f-1"), image);
  EXPECT_EQ(client().getItemsFromCacheTyped<FileRecord>("f-2"), nullptr);
  EXPECT_EQ(client().getItemsFromCache(ZymItemType::of<FileRecord>(), "f-1", true), nullptr);
}

TEST_F(DataClientTest, ReferentFieldOfADottedPath) {
  const ZymItemType team = ZymItemType::of<Team>();
  struct Case {
    const char* path;
    const char* field;
  };
  for (const Case& c :
       {Case{"cityId", "cityId"}, Case{"players", "players"}, Case{"players.ownerId", "ownerId"},
        Case{"players.ownerId.cityId", "cityId"}, Case{"sponsorId", "sponsorId"},
        Case{"cityId.name", nullptr}, Case{"status", nullptr}, Case{"name", nullptr},
        Case{"nope", nullptr}}) {
    const auto* field = client().getReferentFieldByFullPath(team, c.path);
    if (c.field == nullptr) {
      EXPECT_EQ(field, nullptr) << c.path;
    } else {
      ASSERT_NE(field, nullptr) << c.path;
      EXPECT_EQ(field->name(), c.field);
    }
  }
}

TEST_F(DataClientTest, EnumerationsAreRebuiltOnlyWithANavigationContext) {
  std::optional<QString> locale = QStringLiteral("en");
  enum_localization::setLocalizationSource({.rootLocale = [&locale] { return locale; }});
  client().setNavigationContextProbe([] { return true; });
  client().initializeEnums();
  EXPECT_EQ(zym::ZymEnum::fromValue<MatchState>(1)->name(), "Live");

  locale = QStringLiteral("ru");
  client().setNavigationContextProbe([] { return false; });
  client().initializeEnums();
  EXPECT_EQ(zym::ZymEnum::fromValue<MatchState>(1)->name(), "Live");
  client().setNavigationContextProbe([] { return true; });
  client().initializeEnums();
  EXPECT_EQ(zym::ZymEnum::fromValue<MatchState>(1)->name(), "Идёт");
}

TEST_F(DataClientTest, PredefinedIdsAreKept) {
  class Format final : public Declared<Format> {
   public:
    static std::shared_ptr<Format> withId(const QString& id) {
      auto record = std::make_shared<Format>();
      record->setFieldValue("id", id);
      record->setDocState(zym::ZymDataItemDocState::predefined);
      return record;
    }
    void initialize() override {
      addField(std::make_shared<zym::ZymDataStringField>("id"), true);
      addPredefined(*withId("f-1"));
      addPredefined(*withId("f-2"));
    }
    [[nodiscard]] QString typeName() const override { return QStringLiteral("Format"); }
  };
  client().registerDataItem(std::make_shared<Format>(), provider_);
  EXPECT_EQ(client().getPredefinedList(ZymItemType::of<Format>()), (QStringList{"f-1", "f-2"}));
  EXPECT_TRUE(*Format::withId("f-1") == *Format::withId("f-1"));
}

}  // namespace
}  // namespace recordtest
