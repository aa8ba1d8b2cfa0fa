#include "controller_fixture.h"

#include "data_framework/controllers/zym_posted_items_merge.h"

namespace controllertest {
namespace {

zym::ZymDataItemPtr team(const QString& id, const QString& name) {
  auto record = std::make_shared<CtTeam>();
  record->setId(id);
  record->setName(name);
  record->setState(zym::ZymDataItemState::edit);
  return record;
}

TEST_F(ControllerTest, PostedCopiesAreFoldedIntoTheListById) {
  const auto listed = team("a", "A");
  const auto posted = team("b", "B");  // new, not in the list yet
  const auto postedListed = team("a", "A edited");
  zym::ZymRecordList list{listed};

  const zym::ZymRecordList appended =
      zym::applyPostedItems(list, {posted, postedListed},
                            {team("a", "A saved"), team("b", "B saved"), team("c", "C saved")});

  // The list's record takes the saved values; the posted object itself joins the list, and a
  // copy nobody posted joins as it came.
  ASSERT_EQ(idsOf(list), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(list[0], listed);
  EXPECT_EQ(list[1], posted);
  EXPECT_EQ(idsOf(appended), (QStringList{"b", "c"}));
  EXPECT_EQ(appended[0], posted);
  for (const auto& record : {listed, posted, postedListed, list[2]}) {
    EXPECT_EQ(record->state(), zym::ZymDataItemState::fill);
    EXPECT_TRUE(nameOf(record).endsWith("saved"));
  }
  EXPECT_TRUE(zym::applyPostedItems(list, {listed}, {team("a", "again")}).empty());
}

}  // namespace
}  // namespace controllertest
