#include "controller_fixture.h"

#include "data_framework/records/zym_data_exception.h"

#include <functional>
#include <optional>

namespace controllertest {
namespace {

using zym::ZymControllerStatus;

// The save-or-cancel answers given by the tests, in order, and how often it was asked.
struct Answers {
  static inline std::vector<std::optional<bool>> next;
  static inline int asked = 0;
};

[[nodiscard]] QCoro::Task<std::optional<bool>> answerNext(QPointer<QWidget>) {
  ++Answers::asked;
  const std::optional<bool> answer = Answers::next.front();
  Answers::next.erase(Answers::next.begin());
  co_return answer;
}

class ItemPageTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    openTeamsPage();
    teams_ = loadedTeams();
    Answers::next.clear();
    Answers::asked = 0;
    zym::ZymControllerHooks::current().showException = [this](const zym::ZymApiException& failure) {
      shownCodes_.append(failure.error().code.value_or(-1));
    };
  }

  // Opens the item page of the list's record at `index` and renames the page's copy.
  zym::ZymDataItemPtr openAndRename(int index, const QString& name) {
    const zym::ZymDataItemPtr original = teams_->items()[index];
    teams_->itemPageOpen(original, QStringLiteral("/team"));
    teams_->selectedItem()->setFieldValue(QStringLiteral("name"), name);
    return original;
  }

  std::shared_ptr<TeamsController> teams_;
  QList<int> shownCodes_;
};

TEST_F(ItemPageTest, AnItemPageEditsACopyOfTheRecord) {
  const zym::ZymDataItemPtr original = openAndRename(0, "Edited");

  EXPECT_EQ(topRoute(), "/team");
  EXPECT_EQ(navigator_->top()->parameter("id"), "t1");
  EXPECT_NE(teams_->selectedItem(), original);
  EXPECT_EQ(teams_->backupItem(), original);
  EXPECT_TRUE(teams_->isModified());
  EXPECT_EQ(nameOf(original), "Reds");
  EXPECT_EQ(nameOf(zym::ZymDataClient::client().getItemsFromCacheTyped<CtTeam>("t1")), "Reds");
}

TEST_F(ItemPageTest, LeavingAnEditedPageFollowsTheSaveOrCancelAnswer) {
  struct Case {
    const char* title;
    bool hookInstalled;
    std::optional<bool> answer;
    bool pageCloses;
    QString listName;    // the list's record afterwards
    QString serverName;  // the server's record afterwards
  };
  const Case cases[] = {
      {"no question installed: stay", false, std::nullopt, false, "Reds", "Reds"},
      {"stay", true, std::nullopt, false, "Reds", "Reds"},
      {"leave without saving", true, false, true, "Reds", "Reds"},
      {"save", true, true, true, "Edited", "Edited"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    server_.putRecord("CtTeam", {{"id", "t1"}, {"name", "Reds"}, {"rank", 1}});
    teams_ = loadedTeams();
    zym::ZymControllerHooks::current().saveOrCancelDialog = nullptr;
    if (c.hookInstalled) {
      zym::ZymControllerHooks::current().saveOrCancelDialog = &answerNext;
      Answers::next = {c.answer};
    }
    const zym::ZymDataItemPtr original = openAndRename(0, "Edited");

    testsupport::runTask(teams_->itemPageCancel(nullptr));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !teams_->status().isLoading(); }));

    EXPECT_EQ(topRoute(), c.pageCloses ? "/teams" : "/team");
    EXPECT_EQ(nameOf(teams_->items()[0]), c.listName);
    EXPECT_EQ(QString::fromStdString(storedTeam("t1")["name"].get<std::string>()), c.serverName);
    if (c.answer == false) {
      EXPECT_EQ(teams_->selectedItem(), original);  // the unedited record, edits dropped
      EXPECT_EQ(nameOf(original), "Reds");
    }
    if (c.pageCloses == false) {
      EXPECT_EQ(nameOf(teams_->selectedItem()), "Edited");
      navigator_->pop();
    }
  }
}

// Re-read before the page opens, the record is still edited as a copy: leaving without
// saving must not keep the edits in the list.
TEST_F(ItemPageTest, APageOpenedWithARefreshAlsoEditsACopy) {
  const zym::ZymDataItemPtr original = teams_->items()[2];
  server_.putRecord("CtTeam", {{"id", "t3"}, {"name", "Greens (server)"}, {"rank", 3}});
  teams_->itemPageOpen(original, QStringLiteral("/team"), {.needRefreshSelectedItem = true});
  ASSERT_TRUE(testsupport::waitUntil([&] { return teams_->status().isSuccess(); }));
  EXPECT_EQ(nameOf(teams_->selectedItem()), "Greens (server)");
  EXPECT_FALSE(teams_->isModified());

  teams_->selectedItem()->setFieldValue(QStringLiteral("name"), QStringLiteral("Edited"));
  zym::ZymControllerHooks::current().saveOrCancelDialog = &answerNext;
  Answers::next = {false};
  testsupport::runTask(teams_->itemPageCancel(nullptr));

  EXPECT_EQ(nameOf(teams_->items()[2]), "Greens (server)");
  EXPECT_EQ(nameOf(teams_->selectedItem()), "Greens (server)");
  EXPECT_EQ(nameOf(original), "Greens (server)");
  EXPECT_EQ(nameOf(zym::ZymDataClient::client().getItemsFromCacheTyped<CtTeam>("t3")),
            "Greens (server)");
  EXPECT_EQ(topRoute(), "/teams");
}

TEST_F(ItemPageTest, LeavingAnUneditedPageDoesNotAsk) {
  zym::ZymControllerHooks::current().saveOrCancelDialog = &answerNext;
  bool calledBack = false;
  teams_->itemPageOpen(teams_->items()[1], QStringLiteral("/team"));
  testsupport::runTask(teams_->itemPageCancel(nullptr, [&calledBack] { calledBack = true; }));
  EXPECT_EQ(Answers::asked, 0);
  EXPECT_EQ(topRoute(), "/teams");
  EXPECT_TRUE(calledBack);
}

TEST_F(ItemPageTest, APostedEditTakesThePlaceOfItsOriginalInListCacheAndServer) {
  openAndRename(1, "Navy");
  const zym::ZymDataItemPtr edited = teams_->selectedItem();

  EXPECT_TRUE(testsupport::runTask(teams_->itemPagePost()));

  EXPECT_EQ(idsOf(teams_->items()), (QStringList{"t1", "t2", "t3"}));
  EXPECT_EQ(teams_->items()[1], edited);
  EXPECT_EQ(edited->state(), zym::ZymDataItemState::fill);
  EXPECT_EQ(nameOf(zym::ZymDataClient::client().getItemsFromCacheTyped<CtTeam>("t2")), "Navy");
  EXPECT_EQ(storedTeam("t2")["name"], "Navy");
  EXPECT_EQ(teams_->backupItem(), nullptr);
  EXPECT_EQ(teams_->status(), ZymControllerStatus::success());
  EXPECT_EQ(topRoute(), "/teams");
}

TEST_F(ItemPageTest, APostedNewRecordJoinsTheListInSortedOrder) {
  zym::ZymSorting byName;
  byName.add(QStringLiteral("name"));
  teams_->setSorting(byName);
  testsupport::runTask(teams_->createAndSetSelectedItem());
  const zym::ZymDataItemPtr created = teams_->selectedItem();
  EXPECT_EQ(created->state(), zym::ZymDataItemState::create);
  created->setFieldValue(QStringLiteral("name"), QStringLiteral("Aces"));

  EXPECT_TRUE(testsupport::runTask(teams_->itemPagePost({.goBack = false})));

  QStringList names;
  for (const auto& team : teams_->items()) names.append(nameOf(team));
  EXPECT_EQ(names, (QStringList{"Aces", "Blues", "Greens", "Reds"}));
  EXPECT_TRUE(server_.record("CtTeam", created->id()).has_value());
  // Without going back the page goes on with a fresh copy of the saved record.
  EXPECT_EQ(teams_->backupItem(), created);
  EXPECT_NE(teams_->selectedItem(), created);
  EXPECT_FALSE(teams_->isModified());
}

TEST_F(ItemPageTest, ARefusedPostIsShownAndChangesNothing) {
  struct Case {
    const char* title;
    QString name;
    std::function<void(backend::LocalBackend&)> arrange;
    bool throws;
    int shownCode;
    std::size_t posts;
  };
  const Case cases[] = {
      {"invalid record", "", [](backend::LocalBackend&) {}, false, 999, 0},
      {"server failure", "Navy",
       [](backend::LocalBackend& server) {
         server.failTimes("/Api/CtTeam/Post", 1, backend::BackendReply::error(500, "Boom"));
       },
       true, 500, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    server_.clearRequestLog();
    shownCodes_.clear();
    c.arrange(server_);
    const zym::ZymDataItemPtr original = openAndRename(0, c.name);

    bool threw = false;
    try {
      EXPECT_FALSE(testsupport::runTask(teams_->itemPagePost()));
    } catch (const zym::ZymApiException&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.throws);
    EXPECT_EQ(shownCodes_, QList<int>{c.shownCode});
    EXPECT_EQ(server_.requestsTo("/Api/CtTeam/Post").size(), c.posts);
    EXPECT_EQ(teams_->items()[0], original);
    EXPECT_EQ(nameOf(original), "Reds");
    EXPECT_EQ(teams_->status(), ZymControllerStatus::success());
    EXPECT_EQ(topRoute(), "/team");
    navigator_->pop();
  }
}

TEST_F(ItemPageTest, DeletingTheSelectedRecordRemovesItOnTheServerAndFromTheList) {
  teams_->itemPageOpen(teams_->items()[0], QStringLiteral("/team"));
  testsupport::runTask(teams_->deleteItem());

  EXPECT_EQ(storedTeam("t1")["docState"], 2);
  EXPECT_EQ(idsOf(teams_->items()), (QStringList{"t2", "t3"}));
  EXPECT_EQ(topRoute(), "/teams");

  int notifications = 0;
  teams_->notifyEvent().subscribe([&notifications] { ++notifications; });
  server_.clearRequestLog();
  testsupport::runTask(teams_->deleteItems({}));
  EXPECT_EQ(server_.requestCount(), 0);
  EXPECT_EQ(notifications, 0);
}

// Saving or deleting without a record is a fault of the page that asked: it must not pass
// for a refused post or a deletion that did nothing.
TEST_F(ItemPageTest, PostingOrDeletingWithNothingSelectedFailsClearly) {
  struct Case {
    const char* title;
    std::function<QCoro::Task<>(TeamsController&)> run;
  };
  const Case cases[] = {
      {"post",
       [](TeamsController& teams) -> QCoro::Task<> { (void)co_await teams.itemPagePost(); }},
      {"delete", [](TeamsController& teams) { return teams.deleteItem(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_EQ(teams_->selectedItem(), nullptr);
    server_.clearRequestLog();
    EXPECT_THROW(testsupport::runTask(c.run(*teams_)), zym::ZymDataException);
    EXPECT_EQ(server_.requestCount(), 0);
    EXPECT_EQ(idsOf(teams_->items()), (QStringList{"t1", "t2", "t3"}));
    EXPECT_EQ(teams_->status(), ZymControllerStatus::success());
    EXPECT_EQ(topRoute(), "/teams");
  }
}

}  // namespace
}  // namespace controllertest
