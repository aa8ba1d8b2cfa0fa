#include "platform/reactive/observable.h"
#include "platform/reactive/observable_list.h"

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace reactive {
namespace {

TEST(ObservableTest, NotifiesOnlyWhenTheValueChanges) {
  Observable<QString> name(QStringLiteral("a"));
  QObject context;
  std::vector<QString> seen;
  name.subscribe(&context, [&seen](const QString& value) { seen.push_back(value); });

  EXPECT_FALSE(name.set(QStringLiteral("a")));
  EXPECT_TRUE(name.set(QStringLiteral("b")));
  EXPECT_FALSE(name.set(QStringLiteral("b")));
  name.refresh();  // forced: same value again

  EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("b")}));
  EXPECT_EQ(name.value(), QStringLiteral("b"));
}

TEST(ObservableTest, SubscriptionEndsWithItsContextAndSurvivesAMove) {
  Observable<int> count(0);
  auto context = std::make_unique<QObject>();
  QObject keeper;
  int contextCalls = 0;
  int keeperCalls = 0;
  count.subscribe(context.get(), [&contextCalls](int) { ++contextCalls; });
  count.subscribe(&keeper, [&keeperCalls](int) { ++keeperCalls; });

  count.set(1);
  context.reset();
  Observable<int> moved = std::move(count);
  moved.set(2);

  EXPECT_EQ(contextCalls, 1);
  EXPECT_EQ(keeperCalls, 2);
}

TEST(ObservableTest, TypeWithoutEqualityAlwaysNotifies) {
  struct Opaque {
    int value = 0;
  };
  Observable<Opaque> opaque;
  QObject context;
  int calls = 0;
  opaque.subscribe(&context, [&calls](const Opaque&) { ++calls; });

  EXPECT_TRUE(opaque.set(Opaque{}));
  EXPECT_TRUE(opaque.set(Opaque{}));
  EXPECT_EQ(calls, 2);
}

TEST(ObservableListTest, ReportsEachChangeAfterItHappened) {
  using Kind = ListChange::Kind;
  ObservableList<int> list(QList<int>{1, 2, 3});
  QObject context;
  std::vector<ListChange> changes;
  std::vector<QList<int>> contents;
  list.subscribe(&context, [&](const ListChange& change) {
    changes.push_back(change);
    contents.push_back(list.items());
  });

  list.append(4);       // 1 2 3 4
  list.insert(0, 0);    // 0 1 2 3 4
  list.removeAt(1, 2);  // 0 3 4
  list.replace(1, 3);   // unchanged: not reported
  list.replace(1, 9);   // 0 9 4
  list.removeAt(0, 0);  // nothing: not reported
  list.reset({7, 8});   // 7 8
  list.clear();

  const std::vector<ListChange> expected{{Kind::Inserted, 3, 1}, {Kind::Inserted, 0, 1},
                                         {Kind::Removed, 1, 2},  {Kind::Replaced, 1, 1},
                                         {Kind::Reset, 0, 2},    {Kind::Reset, 0, 0}};
  EXPECT_EQ(changes, expected);
  const std::vector<QList<int>> expectedContents{{1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 3, 4},
                                                 {0, 9, 4},    {7, 8},          {}};
  EXPECT_EQ(contents, expectedContents);
}

TEST(ObservableListTest, RemoveIfReportsEachRunOfNeighboursOnce) {
  ObservableList<int> list(QList<int>{1, 2, 2, 3, 2, 2, 2, 4});
  QObject context;
  std::vector<ListChange> changes;
  list.subscribe(&context, [&changes](const ListChange& change) { changes.push_back(change); });

  EXPECT_EQ(list.removeIf([](int value) { return value == 2; }), 5);

  EXPECT_EQ(list.items(), (QList<int>{1, 3, 4}));
  const std::vector<ListChange> expected{{ListChange::Kind::Removed, 4, 3},
                                         {ListChange::Kind::Removed, 1, 2}};
  EXPECT_EQ(changes, expected);
}

}  // namespace
}  // namespace reactive
