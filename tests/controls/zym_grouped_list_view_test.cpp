#include "controls/zym_data_ui_extension.h"

#include "controls/zym_status_view.h"
#include "tests/controls/group_test_match.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zym::grouptest {
namespace {

using json = nlohmann::ordered_json;

constexpr auto kMatches = "/Api/TestMatch";

QWidget* idLabel(const std::shared_ptr<GroupMatch>& item) {
  auto* label = new QLabel(item->id());
  label->setFixedHeight(40);
  return label;
}

// The text of each entry: a label's text, "" for any other view.
QStringList textsOf(const QList<QWidget*>& entries) {
  QStringList texts;
  for (QWidget* entry : entries) {
    const auto* label = qobject_cast<QLabel*>(entry);
    texts.append(label ? label->text() : QString());
  }
  return texts;
}

class ZymGroupedViewsTest : public GroupMatchTest {
 protected:
  void SetUp() override {
    GroupMatchTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English));
  }

  // The list as if a request had just listed these items.
  void show(const ZymRecordList& items) {
    list_.setItems(items);
    list_.setStatus(ZymControllerStatus::success());
    list_.sendNotify();
  }

  template <class View>
  [[nodiscard]] View* contentOf(QWidget* statusView) const {
    return qobject_cast<View*>(static_cast<ZymStatusView*>(statusView)->content());
  }

  MatchList list_;
};

TEST_F(ZymGroupedViewsTest, EachGroupIsHeadedByItsDividerThenTheProgressRow) {
  list_.setGroupFieldName(QStringLiteral("round"));
  show({match("a", "final"), match("b", "semi"), match("c", "final")});
  struct Case {
    const char* name;
    ZymListWidgetOptions options;
    QStringList texts;
  };
  const Case cases[] = {
      {"default dividers", {}, {"final", "a", "c", "semi", "b", ""}},
      {"own dividers",
       {.dividerBuilder = [](const ZymValue& value) { return new QLabel("# " + value.toText()); }},
       {"# final", "a", "c", "# semi", "b", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> widget(getListWidget<GroupMatch>(list_, &idLabel, c.options));
    const auto* view = contentOf<ZymGroupedListView>(widget.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textsOf(view->entries()), c.texts);
    EXPECT_EQ(view->entries().last(), view->progressRow());
    EXPECT_EQ(list_.scrollController().dataGroups().length(), 5);
  }
}

TEST_F(ZymGroupedViewsTest, AnEmptyListShowsOnlyTheEmptyView) {
  show({});
  struct Case {
    const char* name;
    std::function<QWidget*()> build;
    QString text;
  };
  const Case cases[] = {
      {"list", [this] { return getListWidget<GroupMatch>(list_, &idLabel); }, "Empty list"},
      {"list with its own view",
       [this] {
         return getListWidget<GroupMatch>(list_, &idLabel,
                                          {.onEmptyList = [] { return new QLabel("none yet"); }});
       },
       "none yet"},
      {"grid", [this] { return getGridWidget<GroupMatch>(list_, &idLabel, 2); }, "Empty list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> widget(c.build());
    const auto* view = contentOf<ZymGroupColumnView>(widget.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textsOf(view->entries()), QStringList{c.text});
    EXPECT_EQ(view->progressRow(), nullptr);
  }
}

TEST_F(ZymGroupedViewsTest, TheGridLaysItemsInPaddedRows) {
  struct Case {
    const char* name;
    std::optional<QString> groupField;
    // Per entry: a divider's text, or the row's cells ("-" for padding).
    QStringList rows;
  };
  const Case cases[] = {
      {"ungrouped", std::nullopt, {"a b", "c d", "e -"}},
      {"grouped", QStringLiteral("round"), {"final", "a c", "e -", "semi", "b d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.setGroupFieldName(c.groupField);
    show({match("a", "final"), match("b", "semi"), match("c", "final"), match("d", "semi"),
          match("e", "final")});
    std::unique_ptr<QWidget> widget(getGridWidget<GroupMatch>(list_, &idLabel, 2));
    const auto* view = contentOf<ZymGridView>(widget.get());
    ASSERT_NE(view, nullptr);
    QStringList rows;
    for (QWidget* entry : view->entries()) {
      if (entry == view->progressRow()) {
        continue;
      }
      if (const auto* divider = qobject_cast<QLabel*>(entry)) {
        rows.append(divider->text());
        continue;
      }
      EXPECT_EQ(entry->objectName(), QStringLiteral("row_%1").arg(rows.size()));
      QStringList cells;
      for (int i = 0; i < entry->layout()->count(); ++i) {
        const auto* cell = qobject_cast<QLabel*>(entry->layout()->itemAt(i)->widget());
        cells.append(cell ? cell->text() : QStringLiteral("-"));
      }
      rows.append(cells.join(' '));
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(view->entries().last(), view->progressRow());
  }
}

class ZymEndlessListTest : public ZymGroupedViewsTest {
 protected:
  void SetUp() override {
    ZymGroupedViewsTest::SetUp();
    std::vector<json> matches;
    for (int i = 0; i < 60; ++i) {
      matches.push_back(
          {{"id", QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')).toStdString()},
           {"round", "final"}});
    }
    server_.putRecords("TestMatch", matches);
  }

  [[nodiscard]] ZymGroupedListView* listView() const {
    return contentOf<ZymGroupedListView>(widget_.get());
  }

  std::unique_ptr<QWidget> widget_;
};

TEST_F(ZymEndlessListTest, ScrollingNearTheEndLoadsTheNextPageUnderAProgressRow) {
  list_.setPageSize(20);
  testsupport::runTask(list_.refreshData());
  ASSERT_EQ(list_.items().size(), 20u);
  widget_.reset(getListWidget<GroupMatch>(list_, &idLabel));
  widget_->resize(300, 300);
  widget_->show();
  QScrollBar* bar = listView()->verticalScrollBar();
  ASSERT_TRUE(
      testsupport::waitUntil([&] { return bar->maximum() > 400 && listView()->isVisible(); }));
  EXPECT_FALSE(listView()->progressRow()->isVisibleTo(listView()));

  server_.neverAnswer(kMatches, 1);
  bar->setValue(bar->maximum() / 2);  // far from the end: nothing asked
  testsupport::spinFor(std::chrono::milliseconds(0));
  EXPECT_EQ(list_.scrollController().status(), ZymLoadingScrollStatus::init);

  bar->setValue(bar->maximum());
  ASSERT_TRUE(testsupport::waitUntil([&] { return server_.heldCount() == 1; }));
  EXPECT_TRUE(listView()->progressRow()->isVisibleTo(listView()));

  server_.releaseHeld();
  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return list_.scrollController().status() == ZymLoadingScrollStatus::success; }));
  EXPECT_EQ(list_.items().size(), 40u);
  EXPECT_EQ(listView()->entries().size(), 41);  // the items, then the progress row
  EXPECT_FALSE(listView()->progressRow()->isVisibleTo(listView()));
  const auto asked = server_.requestsTo(kMatches);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked.back().json()["Top"], "20");
}

}  // namespace
}  // namespace zym::grouptest
