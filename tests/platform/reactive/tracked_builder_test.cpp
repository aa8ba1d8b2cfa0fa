#include "platform/reactive/tracked_builder.h"
#include "platform/reactive/tracked_notifier.h"

#include "platform/runtime/uncaught_errors.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace reactive {
namespace {

void settle() { QCoreApplication::processEvents(); }

QLabel* label(const QString& text) { return new QLabel(text); }

TEST(TrackedNotifierTest, OnlyTheInnermostOpenScopeRecordsReads) {
  TrackedNotifier<int> a{1};
  TrackedNotifier<int> b{2};
  EXPECT_EQ(a.value(), 1);  // outside any scope: nothing recorded, nothing fails

  ReadTracking::startTracking();
  (void)a.value();
  ReadTracking::startTracking();
  (void)b.value();
  (void)b.value();
  const auto inner = ReadTracking::stopTracking();
  (void)a.value();
  const auto outer = ReadTracking::stopTracking();

  ASSERT_EQ(inner.size(), 1);
  EXPECT_EQ(inner.first(), b.signal());
  ASSERT_EQ(outer.size(), 1);
  EXPECT_EQ(outer.first(), a.signal());
  EXPECT_EQ(ReadTracking::openScopes(), 0);
  EXPECT_TRUE(ReadTracking::stopTracking().isEmpty());
  EXPECT_EQ(ReadTracking::openScopes(), 0);
}

TEST(TrackedNotifierTest, NotifiesOnlyWhenTheValueChanges) {
  TrackedNotifier<QString> name{QStringLiteral("a")};
  int notified = 0;
  QObject::connect(name.signal(), &ChangeSignal::changed, [&] { ++notified; });
  EXPECT_FALSE(name.set(QStringLiteral("a")));
  EXPECT_TRUE(name.set(QStringLiteral("b")));
  EXPECT_EQ(notified, 1);
}

TEST(TrackedBuilderTest, ABuildThatReadsNothingIsBuiltOnceForTheViewsLife) {
  int builds = 0;
  TrackedNotifier<int> unrelated{0};
  TrackedBuilder view([&] {
    ++builds;
    return label("static");
  });
  QWidget* first = view.content();
  EXPECT_EQ(view.build(), first);
  unrelated.set(5);
  settle();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(view.content(), first);
  EXPECT_TRUE(view.trackedNotifiers().isEmpty());
}

TEST(TrackedBuilderTest, RepeatedReadsSubscribeOnceAndChangesInOneTurnRebuildOnce) {
  int builds = 0;
  TrackedNotifier<int> score{0};
  TrackedBuilder view([&] {
    ++builds;
    return label(QString::number(score.value() + score.value() + score.value()));
  });
  EXPECT_EQ(view.trackedNotifiers(), QList<const ChangeSignal*>{score.signal()});

  score.set(1);
  score.set(2);
  EXPECT_TRUE(view.isStale());
  EXPECT_EQ(builds, 1);  // not inside the notification
  settle();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("6"));
}

TEST(TrackedBuilderTest, SubscriptionsFollowWhatTheLastBuildRead) {
  int builds = 0;
  TrackedNotifier<bool> showDetail{true};
  TrackedNotifier<int> detail{0};
  TrackedBuilder view([&] {
    ++builds;
    return label(showDetail.value() ? QString::number(detail.value()) : QStringLiteral("-"));
  });
  EXPECT_EQ(view.trackedNotifiers().size(), 2);

  detail.set(1);
  settle();
  EXPECT_EQ(builds, 2);

  showDetail.set(false);
  settle();
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(view.trackedNotifiers(), QList<const ChangeSignal*>{showDetail.signal()});
  detail.set(2);
  settle();
  EXPECT_EQ(builds, 3);
}

TEST(TrackedBuilderTest, ANestedViewKeepsItsReadsToItself) {
  int outerBuilds = 0;
  int innerBuilds = 0;
  TrackedNotifier<int> title{0};
  TrackedNotifier<int> count{0};
  QPointer<TrackedBuilder> inner;
  TrackedBuilder outer([&] {
    ++outerBuilds;
    auto* box = new QWidget;
    new QLabel(QString::number(title.value()), box);
    inner = new TrackedBuilder(
        [&] {
          ++innerBuilds;
          return label(QString::number(count.value()));
        },
        box);
    return box;
  });
  EXPECT_EQ(outer.trackedNotifiers(), QList<const ChangeSignal*>{title.signal()});
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->trackedNotifiers(), QList<const ChangeSignal*>{count.signal()});

  count.set(1);
  settle();
  EXPECT_EQ(outerBuilds, 1);
  EXPECT_EQ(innerBuilds, 2);
}

TEST(TrackedBuilderTest, AChangeAfterTheViewIsGoneRebuildsNothing) {
  int builds = 0;
  TrackedNotifier<int> score{0};
  auto* view = new TrackedBuilder([&] {
    ++builds;
    return label(QString::number(score.value()));
  });
  score.set(1);  // a rebuild is pending ...
  delete view;   // ... when the view goes
  settle();
  score.set(2);
  settle();
  EXPECT_EQ(builds, 1);
}

TEST(TrackedBuilderTest, ANewBuilderWaitsForTheNextTrackedChange) {
  TrackedNotifier<int> score{0};
  TrackedBuilder view([&] { return label("old " + QString::number(score.value())); });
  view.setBuilder([&] { return label("new " + QString::number(score.value())); });
  EXPECT_EQ(view.build(), view.content());
  EXPECT_EQ(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("old 0"));
  score.set(1);
  settle();
  EXPECT_EQ(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("new 1"));
}

TEST(TrackedBuilderTest, AFailingRebuildKeepsTheOldContentAndRetriesOnTheNextChange) {
  int reported = 0;
  const auto previous = runtime::setUncaughtErrorHandler(
      [&](runtime::ErrorOrigin, std::exception_ptr) { ++reported; });
  TrackedNotifier<int> score{0};
  TrackedBuilder view([&] {
    if (score.value() == 1) {
      throw std::runtime_error("cannot show 1");
    }
    return label(QString::number(score.value()));
  });
  QWidget* first = view.content();

  score.set(1);
  settle();
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(ReadTracking::openScopes(), 0);
  EXPECT_EQ(view.content(), first);

  score.set(2);
  settle();
  EXPECT_EQ(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("2"));
  runtime::setUncaughtErrorHandler(previous);
}

}  // namespace
}  // namespace reactive
