#include "controller_fixture.h"

namespace controllertest {
namespace {

using zym::ZymControllerStatus;

const QString kGone = QStringLiteral("Exception: Ошибка ZBC-509. Данный объект более недоступен");

TEST_F(ControllerTest, OnlyTheLatestSelectionRefreshApplies) {
  auto teams = loadedTeams();
  const zym::ZymDataItemPtr reds = teams->items()[0];
  const zym::ZymDataItemPtr blues = teams->items()[1];
  server_.putRecord("CtTeam", {{"id", "t1"}, {"name", "Reds (server)"}, {"rank", 1}});
  server_.putRecord("CtTeam", {{"id", "t2"}, {"name", "Blues (server)"}, {"rank", 2}});

  server_.neverAnswer("/Api/CtTeam", 1);
  auto older = teams->setAndRefreshSelectedItem(reds);
  ASSERT_TRUE(testsupport::waitUntil([this] { return server_.heldCount() == 1; }));
  EXPECT_TRUE(teams->publishedStatus().value().isLoading());
  testsupport::runTask(teams->setAndRefreshSelectedItem(blues));
  EXPECT_EQ(teams->selectedItem(), blues);
  EXPECT_EQ(nameOf(blues), "Blues (server)");

  server_.releaseHeld();
  testsupport::runTask(std::move(older));
  EXPECT_EQ(teams->selectedItem(), blues);
  EXPECT_EQ(teams->backupItem()->id(), "t2");  // the copy read last
  EXPECT_EQ(teams->status(), ZymControllerStatus::success());
}

// The server no longer has the record (not even as deleted): the error says so, and neither
// the list nor the selection turns into a blank record.
TEST_F(ControllerTest, ASelectionGoneFromTheServerShowsTheGoneError) {
  struct Case {
    const char* title;
    bool fromList;
  };
  for (const Case c : {Case{"record of the list", true}, Case{"record from elsewhere", false}}) {
    SCOPED_TRACE(c.title);
    seedTeams();
    auto teams = loadedTeams();
    zym::ZymDataItemPtr item = teams->items()[0];
    if (!c.fromList) {
      item = std::make_shared<CtTeam>();
      item->setId(QStringLiteral("elsewhere"));
      item->setFieldValue(QStringLiteral("name"), QStringLiteral("Stray"));
    }
    server_.clearRecords();

    testsupport::runTask(teams->setAndRefreshSelectedItem(item));

    EXPECT_EQ(teams->status(), ZymControllerStatus::error(kGone));
    EXPECT_EQ(teams->publishedStatus().value(), ZymControllerStatus::error(kGone));
    EXPECT_EQ(teams->selectedItem(), item);
    EXPECT_EQ(nameOf(item), c.fromList ? "Reds" : "Stray");
    EXPECT_EQ(idsOf(teams->items()), (QStringList{"t1", "t2", "t3"}));
    EXPECT_EQ(nameOf(teams->items()[0]), "Reds");
  }
}

TEST_F(ControllerTest, ANewOrIdlessRecordIsNotReadAgain) {
  auto teams = loadedTeams();
  server_.clearRequestLog();
  auto created = std::make_shared<CtTeam>();
  created->newRecord();
  const auto idless = std::make_shared<CtTeam>();
  EXPECT_EQ(testsupport::runTask(teams->refreshItem(created)), created);
  EXPECT_EQ(testsupport::runTask(teams->refreshItem(idless)), idless);
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(ControllerTest, TheDataControllerNeverHandsOutNone) {
  auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
  const auto current = teams->currentItem();
  const auto first = teams->firstItem();
  ASSERT_NE(current, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(current->isEmpty());
  EXPECT_TRUE(first->isEmpty());
  current->setName(QStringLiteral("scribble"));
  EXPECT_NE(teams->currentItem(), current);  // a fresh one each time
  EXPECT_EQ(teams->selectedItem(), nullptr);

  testsupport::runTask(teams->refreshData());
  EXPECT_EQ(teams->firstItem(), teams->items()[0]);
  EXPECT_EQ(teams->typedItems().size(), 3u);
}

TEST_F(ControllerTest, ANewItemPreparedByTheServerIsSelectedAsACopy) {
  server_.setCreateTemplate("CtDraft", {{"name", "Draft No. 7"}});
  auto drafts =
      make<zym::ZymDataController<CtDraft>>(zym::ZymDataControllerOptions{.requestOnInit = false});

  const auto draft = testsupport::runTask(drafts->createNewItemAsync());
  EXPECT_EQ(draft->name(), "Draft No. 7");
  EXPECT_EQ(draft, drafts->currentItem());
  EXPECT_NE(drafts->backupItem(), drafts->selectedItem());
  EXPECT_EQ(draft->state(), zym::ZymDataItemState::create);
  EXPECT_EQ(drafts->status(), ZymControllerStatus::success());

  server_.failTimes("/Api/CtDraft/Create", 1,
                    backend::BackendReply::conflict("Numbering is locked"));
  const auto failed = testsupport::runTask(drafts->createNewItemAsync());
  EXPECT_TRUE(failed->isEmpty());
  EXPECT_EQ(drafts->status(), ZymControllerStatus::error("Numbering is locked"));
  EXPECT_EQ(drafts->currentItem(), draft);  // the selection stays
}

}  // namespace
}  // namespace controllertest
