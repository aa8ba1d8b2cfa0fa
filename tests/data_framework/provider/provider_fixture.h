#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "backend/local_backend.h"
#include "data_framework/provider/zym_auth_controller.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_unauthorized_dispatch.h"
#include "platform/credentials/memory_credential_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

namespace providertest {

using namespace std::chrono_literals;

// The waits the retry facility asked for; tests never sleep them.
inline std::vector<std::chrono::milliseconds>& recordedSleeps() {
  static std::vector<std::chrono::milliseconds> sleeps;
  return sleeps;
}

[[nodiscard]] inline QCoro::Task<> recordSleep(std::chrono::milliseconds delay) {
  recordedSleeps().push_back(delay);
  co_return;
}

// Where the retry facility's random factor comes from (0.5: no randomisation).
inline double& fixedUniform() {
  static double value = 0.5;
  return value;
}

// The application's central controller as connect and logout see it.
class TestController final : public zym::ZymAuthController {
 public:
  [[nodiscard]] QCoro::Task<> onRetry(std::exception_ptr failure) override {
    retried.push_back(failure);
    events << QStringLiteral("retry");
    co_return;
  }
  [[nodiscard]] QCoro::Task<> showErrorByString(QString text) override {
    shown << text;
    co_return;
  }
  [[nodiscard]] QCoro::Task<> loadProviderData() override {
    events << QStringLiteral("load");
    co_return;
  }

  QStringList events;
  QStringList shown;
  std::vector<std::exception_ptr> retried;
};

[[nodiscard]] inline QCoro::Task<> noteEvent(std::shared_ptr<TestController> controller,
                                             QString event) {
  controller->events << event;
  co_return;
}

// A provider on a fresh local back-end with private stores, short time-outs, a recorded
// retry clock and a captured log.
class ProviderTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    preferences = preferences::PreferenceStore::open(dir.filePath("preferences.sqlite"));
    servers = std::make_shared<zym::ZymServerParams>(
        zym::ZymServerParams::Servers{{server.baseUrl(), QStringLiteral("main")}},
        server.baseUrl());
    recordedSleeps().clear();
    fixedUniform() = 0.5;
    zym::ZymRetryClock::install(&recordSleep, [] { return fixedUniform(); });
    previousSink = runtime::setPrintSink([this](const QString& line) { log << line; });
    provider = makeProvider();
  }

  void TearDown() override { runtime::setPrintSink(previousSink); }

  [[nodiscard]] std::shared_ptr<zym::ZymDataProvider> makeProvider(QString version = "1.9.620") {
    auto made = std::make_shared<zym::ZymDataProvider>(
        std::move(version), servers,
        zym::ZymDataProviderOptions{.eventOpenLoginPage =
                                        [controller = controller] {
                                          return noteEvent(controller, QStringLiteral("loginPage"));
                                        },
                                    .languageCode = QStringLiteral("en"),
                                    .preferences = preferences,
                                    .credentials = credentials});
    made->setServerUri(server.baseUrl());
    zym::ZymProviderTimings timings;
    timings.defaultConnectTimeout = 2s;
    timings.defaultReceiveTimeout = 2s;
    timings.authRequestTimeout = 2s;
    timings.authConnectTimeout = 2s;
    made->setTimings(timings);
    return made;
  }

  // The object-API call of an item request to `path`.
  [[nodiscard]] QCoro::Task<nlohmann::ordered_json> listCall(
      QString path, zym::ZymListRequestOptions options = {}) {
    const QString url = provider->serverUri() + path;
    return provider->baseRequestList(url, provider->getAuthorizationHeader(),
                                     QStringLiteral("POST"), nlohmann::ordered_json::object(), url,
                                     std::move(options));
  }

  [[nodiscard]] bool logMentions(const QString& text) const {
    for (const QString& line : log) {
      if (line.contains(text)) return true;
    }
    return false;
  }

  testsupport::ScopedDataContext dataContext;
  QTemporaryDir dir;
  backend::LocalBackend server;
  std::shared_ptr<preferences::PreferenceStore> preferences;
  std::shared_ptr<credentials::MemoryCredentialStore> credentials =
      std::make_shared<credentials::MemoryCredentialStore>();
  std::shared_ptr<zym::ZymServerParams> servers;
  std::shared_ptr<TestController> controller = std::make_shared<TestController>();
  std::shared_ptr<zym::ZymDataProvider> provider;
  QStringList log;
  runtime::PrintSink previousSink;
};

// Runs a call and hands back the exception it failed with; fails the test on success.
template <typename Exception, typename T>
std::optional<Exception> failureOf(QCoro::Task<T> task) {
  try {
    (void)testsupport::runTask(std::move(task));
  } catch (const Exception& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "failed otherwise: " << e.what();
    return std::nullopt;
  }
  ADD_FAILURE() << "the call succeeded";
  return std::nullopt;
}

}  // namespace providertest
