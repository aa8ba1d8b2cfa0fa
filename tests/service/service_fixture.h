#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

#include "data_framework/transport/zym_server_params.h"
#include "platform/preferences/preference_store.h"
#include "service/connection_status.h"
#include "service/offline_start.h"
#include "service/selection_telemetry.h"
#include "service/server_entry_point.h"
#include "service/server_failover.h"
#include "service/server_hosts.h"
#include "tests/service/manual_clock.h"

namespace servicetest {

// Everything a selection report tells, kept for the test to read.
class RecordingTelemetry final : public service::SelectionTelemetry {
 public:
  struct Crumb {
    QString message;
    QString category;
    Level level;
    QVariantMap data;
  };
  void breadcrumb(const QString& message, const QString& category, Level level,
                  const QVariantMap& data) override {
    crumbs.push_back({message, category, level, data});
  }
  void message(const Message& m) override { messages.push_back(m); }
  void setTag(const QString& key, const QString& value) override { tags[key] = value; }

  [[nodiscard]] std::vector<Crumb> crumbsIn(const QString& category) const {
    std::vector<Crumb> found;
    for (const auto& c : crumbs)
      if (c.category == category) found.push_back(c);
    return found;
  }

  std::vector<Crumb> crumbs;
  std::vector<Message> messages;
  std::map<QString, QString> tags;
};

// A private preference store, a hand-moved clock, recorded telemetry and fresh
// process-wide selection state for every test.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    preferences::PreferenceStore::setInstance(
        preferences::PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.sqlite"))));
    service::ServerHosts::resetForTests();
    service::ServerEntryPoint::setServiceDomains(
        {QStringLiteral(".zelvaro.app"), QStringLiteral(".zelvaro.net")});
    zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>());
    service::ServerHosts::setBuiltIn({});
    service::SelectionTelemetry::install(telemetry_);
    service::ConnectionStatus::instance().resetForTests();
    service::OfflineStart::instance().resetForTests();
  }
  void TearDown() override {
    service::ServerFailover::installProbe({});
    service::SelectionTelemetry::install(nullptr);
    preferences::PreferenceStore::setInstance(nullptr);
  }

  [[nodiscard]] preferences::PreferenceStore& prefs() {
    return *preferences::PreferenceStore::instance();
  }

  QTemporaryDir dir_;
  ManualClock clock_;
  std::shared_ptr<RecordingTelemetry> telemetry_ = std::make_shared<RecordingTelemetry>();
};

inline service::ServerEntryPoint entry(const QString& url, bool reserve = false,
                                       const QString& gateway = QStringLiteral("10.0.0.1"),
                                       int priority = 100, bool sni = false,
                                       const QString& region = QStringLiteral("ru")) {
  return service::ServerEntryPoint{url, gateway, sni, reserve, region, priority};
}

}  // namespace servicetest
