// Declared fields read and written by position (the path of generated accessors) behave as
// the same fields by name, and a slot that does not match the registered field list fails.
#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_field_slot.h"

namespace recordtest {
namespace {

// Declared the way the generated declarations are: one slot per field, registered through it.
class Fixture final : public Declared<Fixture> {
 public:
  struct Field {
    static constexpr zym::ZymFieldSlot id{0, u"id"};
    static constexpr zym::ZymFieldSlot code{1, u"code"};
    static constexpr zym::ZymFieldSlot rank{2, u"rank"};
    static constexpr zym::ZymFieldSlot founded{3, u"founded"};
    static constexpr zym::ZymFieldSlot cityId{4, u"cityId"};
    static constexpr zym::ZymFieldSlot players{5, u"players"};
  };
  void initialize() override {
    addField(Field::id, std::make_shared<zym::ZymDataStringField>(Field::id.name()), true);
    addField(Field::code, std::make_shared<zym::ZymDataStringField>(Field::code.name(), 4));
    addField(Field::rank, std::make_shared<zym::ZymDataIntField>(Field::rank.name()));
    addField(Field::founded,
             std::make_shared<zym::ZymDataDateField>(Field::founded.name(), true, false));
    addField(Field::cityId, std::make_shared<zym::ZymDataReferenceField>(
                                Field::cityId.name(), zym::ZymItemType::of<City>()));
    addField(Field::players, std::make_shared<zym::ZymDataReferenceListField>(
                                 Field::players.name(), zym::ZymItemType::of<Player>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Fixture"); }
};

// Its slot of "rank" points at the position of "code".
class MisplacedSlot final : public Declared<MisplacedSlot> {
 public:
  void initialize() override {
    addField(zym::ZymFieldSlot(0, u"id"), std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(zym::ZymFieldSlot(1, u"code"), std::make_shared<zym::ZymDataStringField>("code"));
    addField(zym::ZymFieldSlot(1, u"rank"), std::make_shared<zym::ZymDataIntField>("rank"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("MisplacedSlot"); }
};

class FieldSlotTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    client().registerDataItem(std::make_shared<Fixture>(), provider_);
  }
};

TEST_F(FieldSlotTest, SlotsReadAndWriteWhatTheNamesDo) {
  using F = Fixture::Field;
  const auto city = cachedCity("c1", "Riverside");
  Fixture record;

  // Unset fields read their defaults; an unset table part becomes a stored empty list.
  EXPECT_EQ(record.stringValue(F::code), "");
  EXPECT_EQ(record.intValue(F::rank), 0);
  const zym::ZymRecordListPtr rows = record.fieldValue(F::players).recordList();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(record.getFieldValue("players").recordList(), rows);

  // Writes convert as by name (a text cut to the field's length, a date text parsed) ...
  record.setFieldValue(F::code, "LIONS");
  record.setFieldValue(F::founded, "2010-05-17");
  record.setFieldValue(F::cityId, city);
  EXPECT_EQ(record.getFieldValue("code"), zym::ZymValue("LION"));
  EXPECT_EQ(record.dateValue(F::founded), record.dateValue("founded"));
  EXPECT_EQ(record.getFieldValue("cityId"), zym::ZymValue("c1"));
  // ... and reads by position see what was written by name.
  record.setFieldValue("rank", 7);
  EXPECT_EQ(record.intValue(F::rank), 7);
  EXPECT_EQ(record.getReferent(F::cityId), city);

  record.setFieldValue(F::cityId, "c404");
  EXPECT_TRUE(record.getReferent(F::cityId)->isEmpty());
}

TEST_F(FieldSlotTest, ReadingAnUnrequestedFieldBySlotIsReported) {
  QStringList reports;
  zym::ZymFieldUsage::onEmptyFieldAccess() = [&](const QString& type, const QString& field,
                                                 const zym::ZymDataItem*) {
    reports << type + "." + field;
  };
  Fixture record;
  record.setFieldEmpty("code");
  EXPECT_EQ(record.stringValue(Fixture::Field::code), "");
  EXPECT_EQ(reports, QStringList{"Fixture.code"});
}

TEST_F(FieldSlotTest, ASlotThatMissesItsFieldFailsRegistration) {
  try {
    client().registerDataItem(std::make_shared<MisplacedSlot>(), provider_);
    FAIL() << "registered";
  } catch (const zym::ZymDataException& error) {
    EXPECT_TRUE(error.message().contains("\"rank\" expect position 1"))
        << error.message().toStdString();
  }
}

TEST_F(FieldSlotTest, ARecordOfAnUnregisteredTypeFailsAsByName) {
  const testsupport::ScopedDataContext empty;  // nothing registered
  Fixture record;
  EXPECT_THROW((void)record.stringValue(Fixture::Field::code), zym::ZymDataException);
  EXPECT_THROW(record.setFieldValue(Fixture::Field::code, "x"), zym::ZymDataException);
}

}  // namespace
}  // namespace recordtest
