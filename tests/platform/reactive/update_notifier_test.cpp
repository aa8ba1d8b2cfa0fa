#include "platform/reactive/update_notifier.h"
#include "platform/reactive/builder_view.h"

#include "tests/platform/reactive/deferred_deletes.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace reactive {
namespace {

using namespace std::chrono_literals;

// Views that count their builds, registered under the given keys.
class Screen {
 public:
  explicit Screen(UpdateNotifier& notifier) : notifier_(notifier) {}

  BuilderView* view(const QString& name, const QStringList& keys) {
    auto* view = new BuilderView(
        [this, name] {
          ++builds_[name];
          return new QLabel(name);
        },
        &root_);
    view->rebuildOn(notifier_, keys);
    return view;
  }

  [[nodiscard]] int builds(const QString& name) const { return builds_.value(name); }

 private:
  UpdateNotifier& notifier_;
  QWidget root_;
  QMap<QString, int> builds_;
};

TEST(UpdateNotifierTest, UpdateWithKeysRebuildsOnlyTheViewsRegisteredUnderThem) {
  struct Case {
    QStringList keys;
    bool all;
    int header, list, both, plain;
  };
  const Case cases[] = {
      {{"header"}, false, 1, 0, 1, 0},
      {{"list", "header"}, false, 1, 1, 1, 0},  // "both" under two listed keys: rebuilt once
      {{"unknown"}, false, 0, 0, 0, 0},
      {{}, false, 0, 0, 0, 0},
      {{}, true, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    UpdateNotifier notifier;
    Screen screen(notifier);
    screen.view("header", {"header"});
    screen.view("list", {"list"});
    screen.view("both", {"header", "list"});
    screen.view("plain", {});

    c.all ? notifier.update() : notifier.update(c.keys);

    SCOPED_TRACE(c.keys.join(',').toStdString());
    // Each view was built once when it was made.
    EXPECT_EQ(screen.builds("header") - 1, c.header);
    EXPECT_EQ(screen.builds("list") - 1, c.list);
    EXPECT_EQ(screen.builds("both") - 1, c.both);
    EXPECT_EQ(screen.builds("plain") - 1, c.plain);
  }
}

TEST(UpdateNotifierTest, DestroyedOrRemovedViewsAreNotRebuilt) {
  UpdateNotifier notifier;
  Screen screen(notifier);
  delete screen.view("gone", {"k"});
  screen.view("kept", {"k"});
  int removedCalls = 0;
  QObject owner;
  const auto id = notifier.add(&owner, {"k"}, [&removedCalls] { ++removedCalls; });
  EXPECT_TRUE(notifier.remove(id));

  notifier.update({"k"});

  EXPECT_EQ(screen.builds("gone"), 1);
  EXPECT_EQ(screen.builds("kept"), 2);
  EXPECT_EQ(removedCalls, 0);
  EXPECT_EQ(notifier.viewCount(QStringLiteral("k")), 1);
}

TEST(UpdateNotifierTest, ViewsRegisteredDuringAnUpdateWaitForTheNextOne) {
  UpdateNotifier notifier;
  QObject owner;
  int inner = 0;
  int outer = 0;
  notifier.add(&owner, {"k"}, [&] {
    ++outer;
    notifier.add(&owner, {"k"}, [&inner] { ++inner; });
  });

  notifier.update({"k"});
  EXPECT_EQ(inner, 0);
  notifier.update({"k"});
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 2);
}

TEST(BuilderViewTest, RebuildFromInsideTheOldContentIsSafe) {
  UpdateNotifier notifier;
  QPointer<QPushButton> first;
  int builds = 0;
  BuilderView view([&] {
    auto* button = new QPushButton(QStringLiteral("build %1").arg(++builds));
    QObject::connect(button, &QPushButton::clicked, [&notifier] { notifier.update({"k"}); });
    if (!first) {
      first = button;
    }
    return button;
  });
  view.rebuildOn(notifier, {"k"});

  first->click();

  EXPECT_EQ(builds, 2);
  EXPECT_NE(view.content(), first.data());
  EXPECT_TRUE(testsupport::waitUntil(
      [&first] {
        testing::runDeferredDeletes();
        return first.isNull();
      },
      2s));
}

}  // namespace
}  // namespace reactive
