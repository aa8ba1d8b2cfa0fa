#include "controls/zym_data_group.h"

#include "tests/controls/group_test_match.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace zym::grouptest {
namespace {

using datetime::DateTime;

QStringList idsOf(const ZymRecordList& items) {
  QStringList ids;
  for (const auto& item : items) {
    ids.append(item->id());
  }
  return ids;
}

class ZymDataGroupTest : public GroupMatchTest {};

TEST_F(ZymDataGroupTest, FlatPositionsMapToDividersAndItems) {
  const ZymRecordList first{match("a", "r1"), match("b", "r1")};
  const ZymRecordList second{match("c", "r2")};
  struct Case {
    bool needDivider;
    int length;
    // Per position: "|" for a divider, else the item's id.
    QStringList elements;
  };
  for (const Case& c :
       {Case{true, 5, {"|", "a", "b", "|", "c"}}, Case{false, 3, {"a", "b", "c"}}}) {
    SCOPED_TRACE(c.needDivider);
    const DataGroupList list({DataGroup(first, "round"), DataGroup(second, "round")},
                             c.needDivider);
    ASSERT_EQ(list.length(), c.length);
    QStringList seen;
    for (int position = 0; position < list.length(); ++position) {
      const DataGroupElement element = list.getElemet(position);
      seen.append(element.divider ? QStringLiteral("|") : element.value.record()->id());
    }
    EXPECT_EQ(seen, c.elements);
    EXPECT_EQ(list.getElemet(c.needDivider ? 3 : 2).group, &list.groups()[1]);
    try {
      (void)list.getElemet(c.length);
      ADD_FAILURE() << "no range failure";
    } catch (const std::out_of_range& failure) {
      EXPECT_EQ(QString::fromStdString(failure.what()),
                QStringLiteral("index %1 out of range").arg(c.length));
    }
  }
}

TEST_F(ZymDataGroupTest, ItemsGroupByTextInTheOrderOfTheirFirstItem) {
  const ZymRecordList items{match("a", "final"), match("b", "semi"), match("c", "final"),
                            match("a", "final"), match("d", "semi")};
  const std::vector<DataGroup> groups = groupsByFieldName(items, "round");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(idsOf(groups[0].items()), (QStringList{"a", "c"}));  // the second "a" is dropped
  EXPECT_EQ(idsOf(groups[1].items()), (QStringList{"b", "d"}));
  EXPECT_EQ(groups[0].groupName(), QStringLiteral("final"));
  EXPECT_EQ(groups[1].groupValue(), ZymValue(QStringLiteral("semi")));
}

TEST_F(ZymDataGroupTest, ItemsOfOneDayShareAGroupAndEmptyDatesFormTheirOwn) {
  const ZymRecordList items{match("a", {}, DateTime::local(2026, 5, 3, 10)), match("b"),
                            match("c", {}, DateTime::local(2026, 5, 3, 18)),
                            match("d", {}, DateTime::local(2026, 5, 4, 10))};
  const std::vector<DataGroup> groups = groupsByFieldName(items, "played");
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(idsOf(groups[0].items()), (QStringList{"a", "c"}));
  EXPECT_EQ(groups[0].groupName(), QStringLiteral("03.05.2026"));
  EXPECT_EQ(idsOf(groups[1].items()), (QStringList{"b"}));
  EXPECT_EQ(groups[2].groupName(), QStringLiteral("04.05.2026"));
}

TEST_F(ZymDataGroupTest, AGroupWithoutValueHasNoName) {
  struct Case {
    const char* name;
    DataGroup group;
  };
  const Case cases[] = {
      {"no items", DataGroup({}, "round")},
      {"ungrouped", DataGroup({match("a", "final")}, QString())},
      {"unknown field", DataGroup({match("a", "final")}, "stadium")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.group.groupValue().isNull());
    EXPECT_EQ(c.group.groupName(), QString());
  }
}

TEST_F(ZymDataGroupTest, AnUngroupedListIsOneGroupWithoutDividers) {
  const ZymRecordList items{match("a", "x"), match("b", "y")};
  const DataGroupList plain = dataGroupsOf(items, std::nullopt);
  EXPECT_FALSE(plain.needDivider());
  ASSERT_EQ(plain.groups().size(), 1u);
  EXPECT_EQ(plain.length(), 2);
  const DataGroupList grouped = dataGroupsOf(items, QStringLiteral("round"));
  EXPECT_TRUE(grouped.needDivider());
  EXPECT_EQ(grouped.length(), 4);
}

}  // namespace
}  // namespace zym::grouptest
