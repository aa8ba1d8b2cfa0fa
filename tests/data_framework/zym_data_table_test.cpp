#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"

#include <stdexcept>

namespace recordtest {
namespace {

using zym::ZymDataItemDocState;

class DataTableTest : public RecordTest {
 protected:
  // A team read from the server with two saved rows.
  static std::shared_ptr<Team> savedTeam() {
    return fromJson(json{{"id", "t-1"},
                         {"players", json::array({json{{"id", "p-1"}, {"name", "Ann"}},
                                                  json{{"id", "p-2"}, {"name", "Bob"}}})}});
  }
  static std::shared_ptr<Player> player(const QString& id = {}) {
    auto row = std::make_shared<Player>();
    if (!id.isEmpty()) row->setFieldValue("id", id);
    return row;
  }
};

TEST_F(DataTableTest, AddedRowsGetAnIdAndTheirOwner) {
  Team team;
  team.setFieldValue("id", "t-1");
  auto withoutId = player();
  auto withId = player("p-7");
  team.players().addRow(withoutId);
  team.players().insertRow(0, withId);
  EXPECT_EQ(withoutId->id().size(), 36);
  EXPECT_EQ(withId->id(), "p-7");
  EXPECT_EQ(withoutId->stringValue("ownerId"), "t-1");
  EXPECT_EQ(withId->stringValue("ownerId"), "t-1");
  const auto rows = team.players().rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], withId);
  EXPECT_TRUE(team.isTableLoaded("players"));
  // Two views over the same field see the same rows.
  EXPECT_EQ(team.players().allRows(), team.players().allRows());
}

TEST_F(DataTableTest, RemovingASavedRowMarksItDeleted) {
  auto team = savedTeam();
  auto table = team->players();
  const auto bob = table.rows()[1];
  EXPECT_TRUE(table.removeRow(bob));
  EXPECT_EQ(table.allRows()->size(), 2u);
  EXPECT_EQ(table.length(), 1);
  EXPECT_EQ(bob->docState(), ZymDataItemDocState::deleted);
  EXPECT_EQ(team->toJson()["players"][1].dump(),
            R"({"id":"p-2","state":3,"docState":2,"newTableLogic":true})");
}

TEST_F(DataTableTest, RemovingANewRowDropsIt) {
  auto team = savedTeam();
  auto table = team->players();
  auto fresh = player();
  table.addRow(fresh);
  EXPECT_TRUE(table.removeRow(fresh));
  EXPECT_EQ(table.allRows()->size(), 2u);
  EXPECT_FALSE(table.removeRow(player("p-404")));
}

TEST_F(DataTableTest, DeletedRowsCountForIsEmptyButNotForLength) {
  auto team = fromJson(json{{"id", "t-1"}, {"players", json::array({json{{"id", "p-1"}}})}});
  auto table = team->players();
  table.removeRow(table.rows()[0]);
  EXPECT_FALSE(table.isEmpty());
  EXPECT_EQ(table.length(), 0);
  EXPECT_TRUE(Team().players().isEmpty());
}

TEST_F(DataTableTest, ClearKeepsSavedRowsAsDeletions) {
  auto team = savedTeam();
  auto table = team->players();
  table.addRow(player());
  table.clear();
  EXPECT_EQ(table.length(), 0);
  ASSERT_EQ(table.allRows()->size(), 2u);
  // The owner's next post tells the server about both saved rows.
  const json rows = team->toJson()["players"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["docState"], 2);
  EXPECT_EQ(rows[1]["id"], "p-2");
  EXPECT_EQ(rows[1]["docState"], 2);

  Team unset;
  unset.players().clear();
  EXPECT_FALSE(unset.fieldValues().contains("players"));
}

TEST_F(DataTableTest, InsertOutsideTheListFailsAndChangesNothing) {
  auto team = savedTeam();
  auto table = team->players();
  EXPECT_THROW(table.insertRow(3, player()), std::out_of_range);
  EXPECT_THROW(table.insertRow(-1, player()), std::out_of_range);
  EXPECT_EQ(table.allRows()->size(), 2u);
}

TEST_F(DataTableTest, MisuseFailsAtOnce) {
  Team team;
  EXPECT_THROW(zym::ZymDataTable<Player>(team, "name"), zym::ZymDataException);
  auto saved = savedTeam();
  client().getParamList(zym::ZymItemType::of<Player>()).remoteProvider.reset();
  EXPECT_THROW(saved->players().removeRow(saved->players().rows()[0]), zym::ZymDataException);
}

}  // namespace
}  // namespace recordtest
