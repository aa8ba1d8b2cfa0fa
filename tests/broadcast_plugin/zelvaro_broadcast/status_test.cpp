#include "broadcast_plugin/zelvaro_broadcast/status.h"

#include "platform/reactive/builder_view.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace zelvaro_broadcast {
namespace {

void settle() {
  for (int i = 0; i < 2; ++i) {
    QCoreApplication::processEvents();
  }
}

class RowController final : public StatusController {};

// Parts of one row that count their builds.
class StatusControllerTest : public ::testing::Test {
 protected:
  reactive::TrackedBuilder* part(const QString& name,
                                 const std::optional<QStringList>& namespaces) {
    auto* view = row_.slb(
        [this, name] {
          ++builds_[name];
          return new QLabel(name);
        },
        namespaces, &screen_);
    return view;
  }

  [[nodiscard]] static bool showsProgress(const reactive::TrackedBuilder* view) {
    return view->content() && view->content()->findChild<QProgressBar*>() != nullptr;
  }

  RowController row_;
  QWidget screen_;
  std::map<QString, int> builds_;
};

TEST_F(StatusControllerTest, NotifyRebuildsOnlyThePartsOfTheNamedNamespaces) {
  struct Case {
    std::optional<QStringList> notified;
    std::map<QString, int> rebuilt;
  };
  const Case cases[] = {
      {std::nullopt, {{"name", 1}, {"day", 1}, {"both", 1}}},
      {QStringList{"selectors"}, {{"name", 0}, {"day", 1}, {"both", 1}}},
      {QStringList{"score"}, {{"name", 0}, {"day", 0}, {"both", 1}}},
      {QStringList{"selectors", "score"}, {{"name", 0}, {"day", 1}, {"both", 1}}},
      {QStringList{"unknown"}, {{"name", 0}, {"day", 0}, {"both", 0}}},
  };
  part("name", std::nullopt);
  part("day", QStringList{"selectors"});
  part("both", QStringList{"selectors", "score"});
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notified ? c.notified->join(',').toStdString() : "none");
    builds_.clear();
    row_.notify(c.notified);
    EXPECT_TRUE(builds_.empty());  // on the next turn, not inside notify
    settle();
    for (const auto& [name, count] : c.rebuilt) {
      EXPECT_EQ(builds_[name], count) << name.toStdString();
    }
  }
  EXPECT_EQ(row_.namespaces(), (QStringList{"default", "score", "selectors"}));
}

TEST_F(StatusControllerTest, ANotifyBeforeAnyPartAskedForTheNamespaceIsLost) {
  row_.notify(QStringList{"late"});
  EXPECT_TRUE(row_.namespaces().isEmpty());

  part("late", QStringList{"late"});
  settle();
  EXPECT_EQ(builds_["late"], 1);
  row_.notify(QStringList{"late"});
  settle();
  EXPECT_EQ(builds_["late"], 2);
}

TEST_F(StatusControllerTest, NotReadyShowsAProgressIndicatorInPlaceOfEveryPart) {
  auto* name = part("name", std::nullopt);
  auto* day = part("day", QStringList{"selectors"});
  EXPECT_FALSE(showsProgress(name));

  row_.setReady(false);
  settle();
  EXPECT_TRUE(showsProgress(name));
  EXPECT_TRUE(showsProgress(day));
  builds_.clear();
  row_.notify();
  settle();
  EXPECT_TRUE(builds_.empty());  // nothing to rebuild behind the indicator

  row_.setReady(true);
  settle();
  EXPECT_FALSE(showsProgress(name));
  EXPECT_EQ(builds_["name"], 1);
  EXPECT_EQ(builds_["day"], 1);
  row_.notify(QStringList{"selectors"});
  settle();
  EXPECT_EQ(builds_["day"], 2);
}

TEST(StatusControllerLifetimeTest, APartThatOutlivesItsControllerShowsNothingMore) {
  auto row = std::make_unique<RowController>();
  int builds = 0;
  std::unique_ptr<reactive::TrackedBuilder> view(row->slb([&] {
    ++builds;
    return new QLabel("row");
  }));
  row->setReady(false);  // a rebuild is pending ...
  row.reset();           // ... when the controller goes
  settle();
  EXPECT_EQ(view->content(), nullptr);
  EXPECT_EQ(builds, 1);
}

}  // namespace
}  // namespace zelvaro_broadcast
