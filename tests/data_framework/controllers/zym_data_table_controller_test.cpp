#include "controller_fixture.h"

#include "data_framework/controllers/zym_data_table_controller.h"
#include "data_framework/records/zym_data_table.h"

namespace controllertest {
namespace {

// Clubs with a table part of player rows whose name is required.
using testrecords::CtClub;
using testrecords::CtClubPlayer;

using ClubsController = zym::ZymDataController<CtClub>;
using RowsController = zym::ZymDataTableController<CtClubPlayer>;

json row(const char* id, const char* name) {
  return {{"id", id}, {"ownerId", "c1"}, {"name", name}, {"docState", 1}};
}

class DataTableControllerTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    auto& client = zym::ZymDataClient::client();
    client.registerDataItem(std::make_shared<CtClub>(), provider_);
    client.registerDataItem(std::make_shared<CtClubPlayer>(), provider_);
    server_.putRecord("CtClub",
                      {{"id", "c1"},
                       {"name", "Reds"},
                       {"players", {row("r1", "Ann"), row("r2", "Bob"), row("r3", "Cid")}}});
    clubs_ = make<ClubsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
    testsupport::runTask(clubs_->refreshData());
    ASSERT_EQ(clubs_->items().size(), 1u);
    rows_ = make<RowsController>(clubs_.get(), QStringLiteral("players"));
    openTeamsPage();
  }

  void selectClub() {
    clubs_->setSelectedItem(clubs_->items().front());
    testsupport::runTask(rows_->refreshData());
  }

  [[nodiscard]] QStringList tableNames() const {
    QStringList names;
    for (const auto& player :
         zym::ZymDataTable<CtClubPlayer>(*clubs_->selectedItem(), "players").rows()) {
      names.append(player->name());
    }
    return names;
  }

  // Posts the master record and gives the names of the rows the server keeps.
  [[nodiscard]] QStringList postedNames() {
    testsupport::runTask(clubs_->selectedItem()->post());
    const json stored = storedClub();
    QStringList names;
    for (const json& player : stored.at("players")) {
      names.append(QString::fromStdString(player.value("name", "")));
    }
    return names;
  }

  [[nodiscard]] json storedClub() const { return *server_.record("CtClub", "c1"); }

  std::shared_ptr<ClubsController> clubs_;
  std::shared_ptr<RowsController> rows_;
};

TEST_F(DataTableControllerTest, ListsTheSelectedRecordsRowsAndWaitsWhileNothingIsSelected) {
  testsupport::runTask(rows_->refreshData());
  EXPECT_TRUE(rows_->items().empty());

  // The master's new selection rebuilds the list by itself.
  clubs_->setSelectedItem(clubs_->items().front());
  ASSERT_TRUE(testsupport::waitUntil([&] { return rows_->items().size() == 3u; }));
  EXPECT_EQ(idsOf(rows_->items()), (QStringList{"r1", "r2", "r3"}));
  EXPECT_EQ(rows_->status(), zym::ZymControllerStatus::success());

  zym::ZymCompare onlyBob;
  onlyBob.add(QStringLiteral("name"), QStringLiteral("Bob"));
  testsupport::runTask(
      rows_->requestItems(zym::ZymDataRequestParams({.compare = std::move(onlyBob)})));
  EXPECT_EQ(idsOf(rows_->items()), QStringList{"r2"});

  // A record whose table part was never read has no rows to show.
  clubs_->setSelectedItem(std::make_shared<CtClub>());
  testsupport::runTask(rows_->refreshData());
  EXPECT_TRUE(rows_->items().empty());
  EXPECT_EQ(rows_->status(), zym::ZymControllerStatus::success());
}

TEST_F(DataTableControllerTest, ANewRowGoesIntoTheMasterRecordAndReachesTheServerWithIt) {
  selectClub();
  const auto created = testsupport::runTask(rows_->createNewItemAsync());
  EXPECT_EQ(created->stringValue("ownerId"), "c1");
  EXPECT_EQ(created->state(), zym::ZymDataItemState::create);
  EXPECT_FALSE(rows_->backupItem());

  // Invalid (no name): nothing changes and the page stays.
  [[maybe_unused]] auto page = navigator_->push(QStringLiteral("/team"));
  const int posts = static_cast<int>(server_.requestCount());
  EXPECT_FALSE(testsupport::runTask(rows_->itemPagePost()));
  EXPECT_EQ(tableNames(), (QStringList{"Ann", "Bob", "Cid"}));
  EXPECT_EQ(topRoute(), "/team");

  created->setName("Dan");
  EXPECT_TRUE(testsupport::runTask(rows_->itemPagePost()));
  EXPECT_EQ(topRoute(), "/teams");
  EXPECT_EQ(server_.requestCount(), posts);  // the row waits for the master's post
  EXPECT_EQ(tableNames(), (QStringList{"Ann", "Bob", "Cid", "Dan"}));
  ASSERT_TRUE(testsupport::waitUntil([&] { return rows_->items().size() == 4u; }));
  EXPECT_EQ(postedNames(), (QStringList{"Ann", "Bob", "Cid", "Dan"}));
}

TEST_F(DataTableControllerTest, AnEditedRowReplacesItsSavedRowWhichIsDeletedWithTheMastersPost) {
  selectClub();
  // Removing a saved row keeps it in the table part, marked deleted.
  testsupport::runTask(rows_->deleteItems({rows_->items().front()}));
  EXPECT_EQ(idsOf(rows_->items()), (QStringList{"r2", "r3"}));
  const auto all = zym::ZymDataTableView(*clubs_->selectedItem(), "players").allRows();
  ASSERT_EQ(all->size(), 3u);
  EXPECT_EQ(all->front()->docState(), zym::ZymDataItemDocState::deleted);

  rows_->itemPageOpen(rows_->items()[1], QStringLiteral("/team"));
  ASSERT_TRUE(testsupport::waitUntil([&] { return topRoute() == "/team"; }));
  const zym::ZymDataItemPtr edited = rows_->selectedItem();
  ASSERT_NE(edited, rows_->items()[1]);  // the page edits a copy
  edited->setFieldValue("name", QStringLiteral("Cyd"));
  EXPECT_TRUE(testsupport::runTask(rows_->itemPagePost()));
  // In place of the unedited row, behind the row marked deleted before it.
  EXPECT_EQ(tableNames(), (QStringList{"Bob", "Cyd"}));
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return rows_->items().size() == 2u && rows_->items()[1] == edited; }));

  EXPECT_EQ(postedNames(), (QStringList{"Bob", "Cyd"}));
  EXPECT_FALSE(server_.record("CtClubPlayer", "r1"));  // no call for a row of its own
}

}  // namespace
}  // namespace controllertest
