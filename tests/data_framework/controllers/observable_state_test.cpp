#include "controller_fixture.h"

#include "platform/reactive/tracked_builder.h"

#include <QCoreApplication>

namespace controllertest {
namespace {

[[nodiscard]] QString textOf(const reactive::TrackedBuilder& view) {
  return qobject_cast<QLabel*>(view.content())->text();
}

// Sorting and choosing a record notify nobody by themselves: views that read the list or the
// selection follow them all the same.
TEST_F(ControllerTest, ViewsThatReadTheListOrTheSelectionFollowThemWithoutANotification) {
  auto teams = loadedTeams();
  int notifications = 0;
  teams->notifyEvent().subscribe([&notifications] { ++notifications; });
  int listChanges = 0;
  QObject context;
  teams->itemsObservable().subscribe(&context,
                                     [&listChanges](const zym::ZymRecordList&) { ++listChanges; });

  reactive::TrackedBuilder list([&teams] { return new QLabel(idsOf(teams->items()).join(',')); });
  reactive::TrackedBuilder chosen([&teams] {
    const zym::ZymDataItemPtr& selected = teams->selectedItem();
    return new QLabel(selected ? nameOf(selected) : QStringLiteral("-"));
  });
  EXPECT_EQ(textOf(list), "t1,t2,t3");
  EXPECT_EQ(textOf(chosen), "-");

  zym::ZymSorting byName;
  byName.add(QStringLiteral("name"), zym::ZymSortingDirection::ascending);
  teams->setSorting(byName);
  teams->sortDataItemList();
  teams->setSelectedItem(teams->items()[0]);
  QCoreApplication::processEvents();

  EXPECT_EQ(textOf(list), "t2,t3,t1");
  EXPECT_EQ(textOf(chosen), "Blues");
  EXPECT_EQ(listChanges, 1);
  EXPECT_EQ(notifications, 0);
}

}  // namespace
}  // namespace controllertest
