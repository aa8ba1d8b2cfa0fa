#pragma once

#include "tests/support/declared_record.h"
#include "tests/support/test_records.h"

// Record types for the controller tests, a local back-end on 127.0.0.1 with a provider
// pointing at it, waits of the retry facility and of the controllers run by hand, and a
// navigator with a list page and an item page.

#include "backend/local_backend.h"
#include "data_framework/controllers/zym_controller_hooks.h"
#include "data_framework/controllers/zym_data_controller.h"
#include "data_framework/controllers/zym_favorites_store.h"
#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_server_params.h"
#include "platform/reactive/controller_registry.h"
#include "platform/routing/navigator.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace controllertest {

using json = nlohmann::ordered_json;

template <class Self>
class Declared : public testsupport::DeclaredRecord<Self> {
 public:
  [[nodiscard]] QString name() const { return this->stringValue(QStringLiteral("name")); }
  void setName(const QString& name) { this->setFieldValue(QStringLiteral("name"), name); }
};

// The shared test record types of the controller tests: teams whose name is required,
// players of a team, and drafts prepared by the server when created.
using testrecords::CtDraft;
using testrecords::CtPlayer;
using testrecords::CtTeam;

// The teams; tests may also put a status in place as if an operation had left it.
class TeamsController : public zym::ZymDataController<CtTeam> {
 public:
  using ZymBaseController::setStatus;
  using ZymDataController::ZymDataController;
};

// The players of the team selected in the master controller.
class PlayersController final : public zym::ZymDataController<CtPlayer> {
 public:
  using ZymDataController::ZymDataController;

  [[nodiscard]] zym::ZymDataRequestParams getRequestFilter() override {
    zym::ZymDataRequestParams params = ZymDataController::getRequestFilter();
    params.compare().add(QStringLiteral("teamId"), masterController()->selectedItem()->id());
    return params;
  }
};

[[nodiscard]] inline QStringList idsOf(const zym::ZymRecordList& records) {
  QStringList ids;
  for (const zym::ZymDataItemPtr& record : records) ids.append(record->id());
  return ids;
}

[[nodiscard]] inline QString nameOf(const zym::ZymDataItemPtr& record) {
  return record->stringValue(QStringLiteral("name"));
}

// Parameters that read the records of the given names only.
[[nodiscard]] inline zym::ZymDataRequestParams namesFilter(const QStringList& names) {
  zym::ZymCompare compare;
  compare.add(QStringLiteral("name"), names, zym::ZymComparisonOperator::In);
  return zym::ZymDataRequestParams({.compare = std::move(compare)});
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zym::ZymRetryClock::install(&testsupport::noWait, [] { return 0.5; });

    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<CtTeam, CtPlayer, CtDraft>(provider_, server_);
    seedTeams();
  }

  void seedTeams() {
    server_.putRecords("CtTeam", {{{"id", "t1"}, {"name", "Reds"}, {"rank", 1}},
                                  {{"id", "t2"}, {"name", "Blues"}, {"rank", 2}},
                                  {{"id", "t3"}, {"name", "Greens"}, {"rank", 3}}});
  }

  void TearDown() override {
    delete navigator_;
    server_.stop();
  }

  // A started controller whose waits the test runs by hand (runScheduled).
  template <class C, class... Options>
  [[nodiscard]] std::shared_ptr<C> make(Options&&... options) {
    auto controller = std::make_shared<C>(std::forward<Options>(options)...);
    controller->setScheduler(
        [this](std::chrono::milliseconds delay, QObject* context, std::function<void()> action) {
          scheduled_.push_back({delay, context, std::move(action)});
        });
    controller->start();
    return controller;
  }

  // A teams controller that has read the three teams.
  [[nodiscard]] std::shared_ptr<TeamsController> loadedTeams() {
    auto teams = make<TeamsController>(zym::ZymDataControllerOptions{.requestOnInit = false});
    testsupport::runTask(teams->refreshData());
    return teams;
  }

  // Runs the waits scheduled so far; gives how many ran.
  int runScheduled() {
    auto due = std::exchange(scheduled_, {});
    for (auto& wait : due) {
      if (wait.context) wait.action();
    }
    return static_cast<int>(due.size());
  }

  // "/" with "/teams" over it, ready for item pages at "/team".
  void openTeamsPage() {
    routing::RouteTable table;
    for (const char* name : {"/", "/teams", "/team"}) {
      table.add({QString::fromLatin1(name),
                 [name](const routing::Route&) { return new QLabel(QString::fromLatin1(name)); },
                 {},
                 {},
                 true});
    }
    navigator_ = new routing::Navigator(std::move(table), registry_);
    zym::ZymNavigator::instance().setNavigator(navigator_);
    [[maybe_unused]] auto root = navigator_->offAll(QStringLiteral("/"));
    [[maybe_unused]] auto teams = navigator_->push(QStringLiteral("/teams"));
    ASSERT_EQ(navigator_->depth(), 2);
  }

  [[nodiscard]] QString topRoute() const { return navigator_->top()->path; }

  [[nodiscard]] json storedTeam(const QString& id) const { return *server_.record("CtTeam", id); }

  struct Scheduled {
    std::chrono::milliseconds delay;
    QPointer<QObject> context;
    std::function<void()> action;
  };

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
  std::vector<Scheduled> scheduled_;
  reactive::ControllerRegistry registry_;
  routing::Navigator* navigator_ = nullptr;
};

}  // namespace controllertest
