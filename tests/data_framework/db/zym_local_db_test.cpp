#include "data_framework/db/zym_local_db.h"
#include "data_framework/records/zym_data_exception.h"
#include "tests/data_framework/db/local_db_records_fixture.h"
#include "tests/data_framework/db/local_db_test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace localdbtest {
namespace {

using zym::ZymCompare;
using zym::ZymComparisonOperator;
using zym::ZymDataRequestParams;
using zym::ZymDataStorageType;
using zym::ZymRecordList;

class ZymLocalDbTest : public LocalDbRecordsTest {};

TEST_F(ZymLocalDbTest, ANewStoreReadsBackRecordsWithTheirRowsAllMarkedLocal) {
  auto saved = squad({}, QStringLiteral("Falcons"), 3);
  saved->setFieldValue("rating", 4.25);
  saved->setFieldValue("active", true);
  saved->setFieldValue("founded", QStringLiteral("2019-08-31"));
  auto captain = member(QStringLiteral("Ana"), 10);
  auto note = std::make_shared<MemberNote>();
  note->setFieldValue("text", QStringLiteral("left-footed"));
  captain->notes().addRow(note);
  saved->members().addRow(captain);
  saved->members().addRow(member(QStringLiteral("Bo"), 7));
  {
    auto store = openStore();
    post(*store, {saved});
  }
  EXPECT_FALSE(saved->isEmpty());  // a record without id got one
  EXPECT_EQ(saved->state(), zym::ZymDataItemState::fill);

  auto store = openStore();
  const ZymRecordList items = request(*store);
  ASSERT_EQ(items.size(), 1u);
  auto& read = *std::dynamic_pointer_cast<Squad>(items[0]);
  EXPECT_NE(items[0], saved);
  EXPECT_EQ(read.id(), saved->id());
  EXPECT_EQ(read.stringValue("name"), QStringLiteral("Falcons"));
  EXPECT_EQ(read.intValue("rank"), 3);
  EXPECT_EQ(read.doubleValue("rating"), 4.25);
  EXPECT_TRUE(read.boolValue("active"));
  EXPECT_EQ(read.dateValue("founded"), saved->dateValue("founded"));
  EXPECT_EQ(read.state(), zym::ZymDataItemState::fill);
  EXPECT_EQ(read.storageType(), ZymDataStorageType::local);
  EXPECT_FALSE(read.readFromServer());

  auto members = read.members().rows();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]->stringValue("name"), QStringLiteral("Ana"));
  EXPECT_EQ(members[1]->stringValue("name"), QStringLiteral("Bo"));
  EXPECT_EQ(members[0]->stringValue("ownerId"), saved->id());
  EXPECT_EQ(members[0]->storageType(), ZymDataStorageType::local);
  auto notes = members[0]->notes().rows();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->stringValue("text"), QStringLiteral("left-footed"));
  EXPECT_EQ(notes[0]->storageType(), ZymDataStorageType::local);
  // The rows went into the tables of their own types.
  EXPECT_EQ(storedIds(*store, QStringLiteral("SquadMember")).size(), 2);
  EXPECT_EQ(storedIds(*store, QStringLiteral("MemberNote")), QStringList{note->id()});
}

TEST_F(ZymLocalDbTest, AWriteIsOnDiskWhenItCompletes) {
  auto store = openStore();
  post(*store, {squad(QStringLiteral("s1"), QStringLiteral("A"), 1)});
  runSql(file(QStringLiteral("/marnetto")),
         QStringLiteral("DELETE FROM zym_records WHERE table_name = ? AND id = ?"),
         {QStringLiteral("Squad"), QStringLiteral("s1")});
  // Another connection saw the committed row and removed it; the store sees that too.
  EXPECT_TRUE(request(*store).empty());
}

struct FilterCase {
  const char* title;
  std::function<ZymCompare()> filter;
  QStringList expected;
  friend void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.title; }
};

ZymCompare where(const QString& name, zym::ZymCompareValue value,
                 ZymComparisonOperator op = ZymComparisonOperator::Equal,
                 zym::ZymLogicalOperator logical = zym::ZymLogicalOperator::And) {
  ZymCompare compare(logical);
  compare.add(name, std::move(value), op);
  return compare;
}

class ZymLocalDbFilterTest : public LocalDbRecordsTest,
                             public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ZymLocalDbFilterTest, SelectsExactlyTheRecordsThatPass) {
  auto store = openStore();
  ZymRecordList squads;
  for (int rank = 1; rank <= 5; ++rank) {
    squads.push_back(
        squad(QStringLiteral("s%1").arg(rank), QStringLiteral("Squad %1").arg(rank), rank));
  }
  post(*store, squads);
  EXPECT_EQ(idsOf(request(*store, ZymDataRequestParams({.compare = GetParam().filter()}))),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ZymLocalDbFilterTest,
    ::testing::Values(
        FilterCase{"no filter", [] { return ZymCompare(); }, {"s1", "s2", "s3", "s4", "s5"}},
        FilterCase{"id equal", [] { return where("id", "s2"); }, {"s2"}},
        FilterCase{"id in with a missing id",
                   [] {
                     return where("id", QStringList{"s3", "nope", "s1"}, ZymComparisonOperator::In);
                   },
                   {"s1", "s3"}},
        FilterCase{"id not in",
                   [] {
                     return where("id", QStringList{"s1", "s2"}, ZymComparisonOperator::NotIn);
                   },
                   {"s3", "s4", "s5"}},
        FilterCase{"id not equal",
                   [] { return where("id", "s1", ZymComparisonOperator::NotEqual); },
                   {"s2", "s3", "s4", "s5"}},
        FilterCase{"id or another field",
                   [] {
                     ZymCompare compare(zym::ZymLogicalOperator::Or);
                     compare.add("id", "s1");
                     compare.add("rank", 4, ZymComparisonOperator::GreaterOrEqual);
                     return compare;
                   },
                   {"s1", "s4", "s5"}},
        FilterCase{"id in and another field",
                   [] {
                     ZymCompare compare;
                     compare.add("id", QStringList{"s1", "s2", "s3"}, ZymComparisonOperator::In);
                     compare.add("rank", 1, ZymComparisonOperator::Greater);
                     return compare;
                   },
                   {"s2", "s3"}},
        FilterCase{"two id lists under and",
                   [] {
                     ZymCompare compare;
                     compare.add("id", QStringList{"s1", "s2"}, ZymComparisonOperator::In);
                     compare.add("id", QStringList{"s2", "s3"}, ZymComparisonOperator::In);
                     return compare;
                   },
                   {"s2"}},
        FilterCase{"nested or of ids",
                   [] {
                     ZymCompare inner(zym::ZymLogicalOperator::Or);
                     inner.add("id", "s5");
                     inner.add("id", "s1");
                     ZymCompare compare;
                     compare.add("cmp", inner, ZymComparisonOperator::Compare);
                     return compare;
                   },
                   {"s1", "s5"}},
        FilterCase{"nested not in under or",
                   [] {
                     ZymCompare inner;
                     inner.add("id", QStringList{"s1", "s2", "s3"}, ZymComparisonOperator::NotIn);
                     ZymCompare compare(zym::ZymLogicalOperator::Or);
                     compare.add("id", "s1");
                     compare.add("cmp", inner);
                     return compare;
                   },
                   {"s1", "s4", "s5"}},
        FilterCase{"text field",
                   [] { return where("name", "squad 2", ZymComparisonOperator::Contain); },
                   {"s2"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
      QString name = QString::fromLatin1(info.param.title);
      name.replace(QLatin1Char(' '), QLatin1Char('_'));
      return name.toStdString();
    });

TEST_F(ZymLocalDbTest, SortingAndPagingFollowTheParameters) {
  auto store = openStore();
  post(*store, {squad("a", "Kites", 2), squad("b", "Bears", 5), squad("c", "Kites", 9),
                squad("d", "Apes", 1)});
  EXPECT_EQ(idsOf(request(*store, ZymDataRequestParams({.sorting = "rank-"}))),
            (QStringList{"c", "b", "a", "d"}));
  EXPECT_EQ(idsOf(request(*store, ZymDataRequestParams({.sorting = "name,rank-"}))),
            (QStringList{"d", "b", "c", "a"}));
  EXPECT_EQ(
      idsOf(request(*store, ZymDataRequestParams({.top = 1, .count = 2, .sorting = "rank+"}))),
      (QStringList{"a", "b"}));
  EXPECT_EQ(idsOf(request(*store, ZymDataRequestParams({.count = 1}))), QStringList{"a"});
  EXPECT_TRUE(request(*store, ZymDataRequestParams({.top = 10})).empty());
}

TEST_F(ZymLocalDbTest, ResultsJoinTheIdentityCacheUnlessReadDetached) {
  auto store = openStore();
  post(*store, {squad("s1", "Old name", 1)});
  auto& client = zym::ZymDataClient::client();
  const auto cached = client.getItemsFromCache(zym::ZymItemType::of<Squad>(), "s1", true);
  ASSERT_NE(cached, nullptr);

  runSql(file(QStringLiteral("/marnetto")),
         QStringLiteral("UPDATE zym_records SET value = ? WHERE id = 's1'"),
         {QByteArray(R"({"id":"s1","name":"New name","rank":1})")});
  const auto detached = request(*store, ZymDataRequestParams({.readDetached = true}));
  ASSERT_EQ(detached.size(), 1u);
  EXPECT_EQ(detached[0]->stringValue("name"), QStringLiteral("New name"));
  EXPECT_EQ(cached->stringValue("name"), QStringLiteral("Old name"));

  (void)request(*store);
  EXPECT_EQ(cached->stringValue("name"), QStringLiteral("New name"));
}

TEST_F(ZymLocalDbTest, RowsRemovedFromATablePartAreDeletedFromTheirTable) {
  auto store = openStore();
  auto owner = squad("s1", "Falcons", 1);
  for (const char* name : {"Ana", "Bo", "Cy"}) {
    owner->members().addRow(member(QString::fromLatin1(name), 1));
  }
  post(*store, {owner});
  auto rows = owner->members().rows();
  ASSERT_EQ(storedIds(*store, "SquadMember").size(), 3);

  // A row read back from the store is saved: removing it marks it deleted.
  auto readBack = onlySquad(*store);
  auto readRows = readBack->members().rows();
  ASSERT_TRUE(readBack->members().removeRow(readRows[1]));
  post(*store, {readBack});
  EXPECT_EQ(storedIds(*store, "SquadMember"), (QStringList{rows[0]->id(), rows[2]->id()}));
  auto again = onlySquad(*store);
  EXPECT_EQ(namesOf(*again->members().allRows()), (QStringList{"Ana", "Cy"}));

  // With every row gone the table part is an empty list and no row is left.
  owner->setFieldValue("members", std::make_shared<ZymRecordList>());
  post(*store, {owner});
  EXPECT_TRUE(storedIds(*store, "SquadMember").isEmpty());
  auto emptied = onlySquad(*store);
  EXPECT_TRUE(emptied->isTableLoaded("members"));
  EXPECT_EQ(emptied->members().length(), 0);
}

TEST_F(ZymLocalDbTest, ARecordThatNeverLoadedATablePartKeepsItsStoredRows) {
  auto store = openStore();
  auto owner = squad("s1", "Falcons", 1);
  owner->members().addRow(member("Ana", 9));
  post(*store, {owner});

  // The same record rebuilt from its fields only, e.g. by a partial copy.
  post(*store, {squad("s1", "Renamed", 1)});
  auto read = onlySquad(*store);
  EXPECT_EQ(read->stringValue("name"), QStringLiteral("Renamed"));
  ASSERT_EQ(read->members().length(), 1);
  EXPECT_EQ(read->members().rows()[0]->stringValue("name"), QStringLiteral("Ana"));
}

TEST_F(ZymLocalDbTest, RowsOfAnExtensionTypeComeBackAsThatType) {
  auto store = openStore();
  auto owner = squad("s1", "Falcons", 1);
  auto plain = std::make_shared<Attachment>();
  plain->setFieldValue("name", QStringLiteral("sheet.pdf"));
  auto photo = std::make_shared<Photo>();
  photo->setFieldValue("name", QStringLiteral("team.jpg"));
  owner->attachments().addRow(plain);
  owner->attachments().addRow(photo);
  post(*store, {owner});

  auto read = onlySquad(*store);
  const auto rows = *read->attachments().allRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->typeName(), QStringLiteral("Attachment"));
  EXPECT_NE(std::dynamic_pointer_cast<Photo>(rows[1]), nullptr);
  EXPECT_EQ(rows[1]->stringValue("name"), QStringLiteral("team.jpg"));
  EXPECT_EQ(storedIds(*store, "Attachment").size(), 2);
}

TEST_F(ZymLocalDbTest, RecordsOfSeveralTypesInOneCallGoIntoTheirOwnTables) {
  auto store = openStore();
  auto note = std::make_shared<MemberNote>();
  note->setId(QStringLiteral("n1"));
  note->setFieldValue("text", QStringLiteral("loose note"));
  auto other = std::make_shared<MemberNote>();
  other->setId(QStringLiteral("n2"));
  auto owner = squad("s1", "Falcons", 1);
  owner->members().addRow(member("Ana", 1));
  post(*store, {owner, note, squad("s2", "Kites", 2), other});

  EXPECT_EQ(idsOf(request(*store)), (QStringList{"s1", "s2"}));
  EXPECT_EQ(storedIds(*store, "Squad"), (QStringList{"s1", "s2"}));
  EXPECT_EQ(storedIds(*store, "MemberNote"), (QStringList{"n1", "n2"}));
  EXPECT_EQ(storedIds(*store, "SquadMember").size(), 1);
  const ZymRecordList notes = testsupport::runTask(
      store->requestItems(std::make_shared<MemberNote>(), ZymDataRequestParams()));
  ASSERT_EQ(idsOf(notes), (QStringList{"n1", "n2"}));
  EXPECT_EQ(notes[0]->stringValue("text"), QStringLiteral("loose note"));

  // A mixed delete takes each record from its own table.
  testsupport::runTask(store->deleteItems({note, squad("s2", "", 0)}));
  EXPECT_EQ(storedIds(*store, "Squad"), QStringList{"s1"});
  EXPECT_EQ(storedIds(*store, "MemberNote"), QStringList{"n2"});
}

TEST_F(ZymLocalDbTest, AMixedListWithAnUnregisteredTypeIsRefusedWhole) {
  auto store = openStore();
  auto ghost = std::make_shared<Ghost>();
  try {
    post(*store, {squad("s1", "Falcons", 1), ghost});
    FAIL() << "a record of an unregistered type must not be written";
  } catch (const std::exception& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("Ghost"))) << error.what();
  }
  // One transaction: the Squad did not land either, and nothing went into its table.
  EXPECT_TRUE(storedIds(*store, "Squad").isEmpty());
}

TEST_F(ZymLocalDbTest, DeletingRemovesTheRecordsAndLeavesTheirRows) {
  auto store = openStore();
  auto first = squad("s1", "A", 1);
  first->members().addRow(member("Ana", 1));
  post(*store, {first, squad("s2", "B", 2), squad("s3", "C", 3)});
  testsupport::runTask(store->deleteItems({first, squad("s3", "", 0), squad("", "", 0)}));
  EXPECT_EQ(idsOf(request(*store)), QStringList{"s2"});
  EXPECT_EQ(storedIds(*store, "SquadMember").size(), 1);
  testsupport::runTask(store->deleteItems({}));  // nothing to do
}

}  // namespace
}  // namespace localdbtest
