#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"

namespace recordtest {
namespace {

using zym::ZymReferentState;

class ReferentsTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    zym::ZymFieldUsage::onEmptyFieldAccess() = [this](const QString& type, const QString& field,
                                                      const zym::ZymDataItem*) {
      reports << type + "." + field;
    };
  }
  QStringList reports;
};

TEST_F(ReferentsTest, ReferenceResolvesFromTheCache) {
  const auto city = cachedCity("c-1", "Kazan");
  const auto team = fromJson(json{{"id", "t-1"}, {"cityId", "c-1"}});
  EXPECT_EQ(team->getReferent("cityId"), city);
  EXPECT_EQ(team->getReferentOrNull("cityId"), city);
  EXPECT_EQ(team->referentIfLoadedAs<City>("cityId"), city);
  EXPECT_EQ(team->referentState("cityId"), ZymReferentState::loaded);
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ReferentsTest, MissingReferentIsANewEmptyRecordAndIsReportedOnce) {
  const auto team = fromJson(json{{"id", "t-1"}, {"cityId", "c-404"}});
  const auto referent = team->getReferentAs<City>("cityId");
  ASSERT_NE(referent, nullptr);
  EXPECT_TRUE(referent->isEmpty());
  EXPECT_EQ(team->getReferentOrNull("cityId"), nullptr);
  EXPECT_EQ(team->referentIfLoaded("cityId"), nullptr);
  EXPECT_EQ(team->referentState("cityId"), ZymReferentState::missing);
  EXPECT_EQ(reports, QStringList{"Team.cityId:referent"});
}

TEST_F(ReferentsTest, UnsetReferencesHaveNoReferentAndAreNotReported) {
  for (const char* id : {"", "00000000-0000-0000-0000-000000000000", "   "}) {
    const auto team = fromJson(json{{"id", "t-1"}, {"cityId", id}});
    EXPECT_EQ(team->referentState("cityId"), ZymReferentState::notSet) << id;
    EXPECT_EQ(team->referentIfLoaded("cityId"), nullptr);
  }
  const auto team = fromJson(json{{"cityId", "00000000-0000-0000-0000-000000000000"}});
  EXPECT_EQ(team->getReferentOrNull("cityId"), nullptr);
  EXPECT_TRUE(team->getReferent("cityId")->isEmpty());
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ReferentsTest, UntypedReferences) {
  const auto city = cachedCity("c-1", "Kazan");
  struct Case {
    const char* field;
    const char* stored;
    const std::type_info& type;  // of getReferent's result
    bool cachedInstance;
    bool nullWithAllowNull;
  };
  const Case cases[] = {
      {"sponsorId", "c-1.City", typeid(City), true, false},
      {"sponsorId", "c-1", typeid(City), false, true},  // no type part: the default type
      {"sponsorId", "", typeid(City), false, true},
      {"sponsorId", ".Team", typeid(Team), false, false},  // empty id: new record of its type
      {"sponsorId", "t-9.Team", typeid(Team), false, true},
      // A type this program does not know: no failure, the default type.
      {"sponsorId", "x-1.Stranger", typeid(City), false, true},
      // Default type is the base record type: the first registered type stands in.
      {"anyId", "x-1", typeid(City), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.stored);
    const auto team = fromJson(json{{"id", "t-1"}, {c.field, c.stored}});
    const auto referent = team->getReferent(c.field);
    ASSERT_NE(referent, nullptr);
    EXPECT_EQ(typeid(*referent), c.type);
    EXPECT_EQ(referent == city, c.cachedInstance);
    EXPECT_EQ(team->getReferentOrNull(c.field) == nullptr, c.nullWithAllowNull);
  }
}

TEST_F(ReferentsTest, OnlyReferenceKindsHaveReferents) {
  Team team;
  try {
    (void)team.getReferent("name");
    FAIL();
  } catch (const zym::ZymDataException& error) {
    EXPECT_EQ(error.message(), "field name is not ReferencedField");
  }
  EXPECT_THROW((void)team.getReferent("players"), zym::ZymDataException);
  EXPECT_EQ(team.getReferentOrNull("players"), nullptr);
  EXPECT_THROW((void)team.getReferentOrNull("rank"), zym::ZymDataException);
}

TEST_F(ReferentsTest, ValuesByDottedPath) {
  cachedCity("c-1", "Kazan");
  const auto team = fromJson(json{{"id", "t-1"}, {"name", "Lions"}, {"cityId", "c-1"}});
  const auto lost = fromJson(json{{"id", "t-2"}, {"cityId", "c-404"}});
  EXPECT_EQ(team->getFieldValueByFullPath("cityId.name"), zym::ZymValue("Kazan"));
  EXPECT_EQ(team->getFieldValueByFullPath("name"), zym::ZymValue("Lions"));
  EXPECT_EQ(lost->getFieldValueByFullPath("cityId.name"), zym::ZymValue(""));
  EXPECT_TRUE(team->getFieldValueByFullPath("no.such.path").isNull());
  try {
    (void)team->getFieldValueByFullPath("rank.value");
    FAIL();
  } catch (const zym::ZymDataException& error) {
    EXPECT_EQ(error.message(), "Field rank.value not found in object Lions");
  }
}

TEST_F(ReferentsTest, ReferenceTexts) {
  struct Case {
    const char* text;
    bool set;
  };
  for (const Case& c :
       {Case{"", false}, Case{"  ", false}, Case{"00000000-0000-0000-0000-000000000000", false},
        Case{"00000000-0000-0000-0000-000000000000.City", false}, Case{" .City", false},
        Case{"c-1", true}, Case{"c-1.City", true},
        Case{"00000000-0000-0000-0000-00000000000A", true}}) {
    EXPECT_EQ(zym::zymReferenceIsSet(c.text), c.set) << c.text;
  }
  EXPECT_EQ(zym::zymReferentStateOf("c-1", true), ZymReferentState::loaded);
  EXPECT_EQ(zym::zymReferentStateOf("c-1", false), ZymReferentState::missing);
  EXPECT_EQ(zym::zymReferentStateOf("", true), ZymReferentState::notSet);
}

}  // namespace
}  // namespace recordtest
