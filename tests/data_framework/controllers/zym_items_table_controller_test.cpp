#include "controller_fixture.h"

#include "data_framework/controllers/zym_items_table_controller.h"

namespace controllertest {
namespace {

using zym::NewZymTableColumn;

class ItemsTableControllerTest : public ControllerTest {
 protected:
  [[nodiscard]] static QStringList texts(const QList<zym::NewZymCell>& cells) {
    QStringList out;
    for (const zym::NewZymCell& cell : cells) out.append(cell.text);
    return out;
  }
};

TEST_F(ItemsTableControllerTest, ShowsTheControllersRecordsAndFollowsItsChanges) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  zym::ZymDataItemsTableController<CtTeam> table(
      {NewZymTableColumn{.fieldName = "name"},
       NewZymTableColumn{.fieldName = "rank", .headerText = "Place"},
       NewZymTableColumn{.fieldName = "coach"},
       NewZymTableColumn{.fieldName = "ghost", .headerText = "Own"}},
      *teams);
  int changes = 0;
  QObject::connect(&table, &zym::ZymItemsTableController::changed, [&changes] { ++changes; });

  table.init();
  ASSERT_TRUE(testsupport::waitUntil([&] { return table.rows().size() == 3; }));
  EXPECT_EQ(texts(table.header()), (QStringList{"name", "Place", "null", "Own"}));
  EXPECT_EQ(table.header()[1].rowIndex, -1);
  EXPECT_EQ(texts(table.rows()[1].cells), (QStringList{"Blues", "2", "", ""}));
  EXPECT_EQ(table.rows()[2].cells[0].rowIndex, 2);
  EXPECT_EQ(table.rowHeights().size(), 4);
  EXPECT_EQ(table.itemAt(0)->name(), "Reds");

  // One past the last row: a new record rather than a failure.
  const auto fresh = table.getCellData(3);
  EXPECT_EQ(fresh->state(), zym::ZymDataItemState::create);
  EXPECT_FALSE(fresh->isEmpty());

  // A change the data controller publishes rebuilds the rows; none reaches it after dispose.
  testsupport::runTask(teams->refreshData(namesFilter({"Greens"})));
  EXPECT_EQ(table.rows().size(), 1);
  table.dispose();
  const int seen = changes;
  teams->sendNotify();
  EXPECT_EQ(changes, seen);
}

// The next page: a team the server has gained since, read with the rest.
[[nodiscard]] QCoro::Task<> appendTeam(backend::LocalBackend& server,
                                       std::shared_ptr<TeamsController> teams) {
  server.putRecord("CtTeam", {{"id", "t9"}, {"name", "Golds"}, {"rank", 9}});
  auto reading = teams->requestItems();
  co_await std::move(reading);
}

TEST_F(ItemsTableControllerTest, LoadingNewDataAppendsTheNextPageToTheRows) {
  auto teams = loadedTeams();
  zym::ZymItemsTableController table(
      {NewZymTableColumn{.fieldName = "name"}}, *teams,
      {.loadNext = [this, teams] { return appendTeam(server_, teams); }});
  testsupport::runTask(table.loadingNewData());
  ASSERT_EQ(table.rows().size(), 4);
  EXPECT_EQ(table.rows()[3].cells[0].text, "Golds");
}

}  // namespace
}  // namespace controllertest
