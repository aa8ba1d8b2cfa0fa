#include "model/id_text.h"
#include "model/unset_date.h"

#include <gtest/gtest.h>

namespace {

TEST(IdText, HoldsIdOnlyForANonEmptyNonZeroIdPart) {
  const struct {
    const char* text;
    bool holds;
    const char* id;
  } cases[] = {
      {"", false, ""},
      {"00000000-0000-0000-0000-000000000000", false, "00000000-0000-0000-0000-000000000000"},
      {"00000000-0000-0000-0000-000000000000.MatchItem", false,
       "00000000-0000-0000-0000-000000000000"},
      {"a1", true, "a1"},
      {"a1.MatchItem", true, "a1"},
      {".MatchItem", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::holdsId(QString::fromUtf8(c.text)), c.holds) << c.text;
    EXPECT_EQ(model::idPart(QString::fromUtf8(c.text)), QString::fromUtf8(c.id)) << c.text;
  }
}

TEST(IdText, ObjectReferenceSplitsAtTheFirstPoint) {
  const model::ObjectRef ref = model::ObjectRef::parse(QStringLiteral("m1.MatchItem.x"));
  EXPECT_EQ(ref.id, QStringLiteral("m1"));
  EXPECT_EQ(ref.typeName, QStringLiteral("MatchItem.x"));
  EXPECT_EQ(model::ObjectRef::parse(QStringLiteral("m1")).typeName, QString());
}

TEST(UnsetDate, YearsBefore1900AreNoDate) {
  EXPECT_FALSE(model::isSetDate(datetime::DateTime::utc(1754)));
  EXPECT_FALSE(model::isSetDate(datetime::DateTime::utc(1899, 12, 31, 23)));
  EXPECT_TRUE(model::isSetDate(datetime::DateTime::utc(1900)));
}

}  // namespace
