#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"

namespace recordtest {
namespace {

using zym::ZymEnum;

class EnumTest : public RecordTest {};

TEST_F(EnumTest, FromValueFallsBackToZero) {
  EXPECT_EQ(ZymEnum::fromValue<MatchState>(2)->name(), "Over");
  EXPECT_EQ(ZymEnum::fromValue<MatchState>(99)->value(), 0);
  EXPECT_EQ(ZymEnum::fromValue<MatchState>(99)->name(), "None");
}

TEST_F(EnumTest, GetAllKeepsTheOrderOfInitialize) {
  std::vector<std::int64_t> values;
  for (const auto& value : MatchState::live()->getAll()) values.push_back(value->value());
  EXPECT_EQ(values, (std::vector<std::int64_t>{0, 2, 1}));
}

TEST_F(EnumTest, UninitialisedTypesAndTypesWithoutZeroFail) {
  class Orphan final : public ZymEnum {
   public:
    using ZymEnum::ZymEnum;
  };
  EXPECT_THROW((void)ZymEnum::fromValue<Orphan>(1), zym::ZymDataException);

  class NoZero final : public ZymEnum {
   public:
    using ZymEnum::ZymEnum;
    void initialize() override { setAllValues<NoZero>({make<NoZero>(5, "Five")}); }
  };
  client().registerDataItem(std::make_shared<NoZero>());
  EXPECT_EQ(ZymEnum::fromValue<NoZero>(5)->name(), "Five");
  EXPECT_THROW((void)ZymEnum::fromValue<NoZero>(6), zym::ZymDataException);
}

TEST_F(EnumTest, ValuesAreRecordsReadThroughEnumReferences) {
  const auto team = fromJson(json{{"id", "t-1"}, {"status", 2}});
  const auto status = team->getReferentAs<MatchState>("status");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->name(), "Over");
  EXPECT_EQ(status->toString(), "Over");
  EXPECT_EQ(fromJson(json{{"status", 42}})->getReferentAs<MatchState>("status")->value(), 0);
  EXPECT_EQ(Team().getReferentAs<MatchState>("status")->value(), 0);
}

}  // namespace
}  // namespace recordtest
