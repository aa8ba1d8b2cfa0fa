#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_server_params.h"
#include "model/startup/data_controller_handoff.h"
#include "observability/boot_stages.h"
#include "platform/reactive/completer.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "splash/boot_status_panel.h"
#include "splash/boot_texts.h"
#include "splash/splash_binding.h"
#include "splash/splash_page.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using observability::BootStage;
using observability::BootStages;

class NullJournal final : public observability::BootJournal {
 public:
  void save(const nlohmann::ordered_json&) override {}
  std::optional<nlohmann::ordered_json> load() override { return std::nullopt; }
  void remove() override {}
};

struct Gate {
  reactive::Completer<std::exception_ptr> end;
};

QCoro::Task<> awaitGate(std::shared_ptr<Gate> gate) {
  const std::exception_ptr error = co_await gate->end;
  if (error) {
    std::rethrow_exception(error);
  }
}

QCoro::Task<> drop(QCoro::Task<observability::BootRunOutcome> run) {
  try {
    co_await std::move(run);
  } catch (...) {
  }
}

void settle() {
  for (int i = 0; i < 30; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BootStages::Options options;
    options.clock = clock;
    options.reporter = [](const observability::BootTelemetryEvent&) {};
    options.journal = std::make_shared<NullJournal>();
    stages = std::make_unique<BootStages>(std::move(options));
    stages->begin(QStringLiteral("windows"), QStringLiteral("1.2.3"));
  }
  void TearDown() override {
    panel.reset();
    settle();
  }

  void show(QLocale locale = QLocale(QLocale::English)) {
    panel = std::make_unique<splash::BootStatusPanel>(*stages, locale);
    panel->show();
    settle();
  }
  void runCritical() {
    auto work = [this] {
      gates.push_back(std::make_shared<Gate>());
      return awaitGate(gates.back());
    };
    runtime::fireAndForget(drop(stages->runCritical(work, work)));
    settle();
  }
  void fail(std::exception_ptr error) {
    gates.back()->end.complete(std::move(error));
    settle();
  }
  template <typename T = QWidget>
  T* find(const char* name) const {
    return panel->findChild<T*>(QString::fromLatin1(name));
  }
  [[nodiscard]] QString text(const char* name) const {
    auto* label = find<QLabel>(name);
    return label ? label->text() : QString();
  }

  std::shared_ptr<observability::ManualBootClock> clock =
      std::make_shared<observability::ManualBootClock>();
  std::unique_ptr<BootStages> stages;
  std::unique_ptr<splash::BootStatusPanel> panel;
  std::vector<std::shared_ptr<Gate>> gates;
};

std::exception_ptr dnsError() {
  return std::make_exception_ptr(
      zym::ZymApiException({.errorType = http::HttpFailureKind::connectionError,
                            .code = 1,
                            .message = QStringLiteral("Host api.invalid not found")}));
}

TEST_F(SplashTest, StageLineFollowsTheStagesWithASpinnerExceptForPermissions) {
  show();
  EXPECT_EQ(text("boot-stage-label"), QStringLiteral("Preparing the app…"));
  EXPECT_NE(find("boot-progress"), nullptr);
  stages->enter(BootStage::permissions);
  settle();
  EXPECT_EQ(text("boot-stage-label"),
            QStringLiteral("Waiting for your answer to the permission request…"));
  EXPECT_EQ(find("boot-progress"), nullptr);
  runCritical();
  stages->noteConnectStarted();
  stages->noteOutcome(std::nullopt, QStringLiteral("connectionError"), QStringLiteral("CheckToken"),
                      std::nullopt, {});
  settle();
  EXPECT_EQ(text("boot-stage-label"), QStringLiteral("Connecting to the server…"));
  EXPECT_EQ(text("boot-retrying"), QStringLiteral("The server is not responding yet, retrying…"));
  stages->finish(QStringLiteral("init finished"));
  settle();
  EXPECT_EQ(find("boot-stage-label"), nullptr);
  EXPECT_EQ(find("boot-recovery"), nullptr);
}

TEST_F(SplashTest, StageLabelsInTheFourLanguages) {
  const std::pair<QLocale::Language, const char*> cases[] = {
      {QLocale::English, "Loading data…"},    {QLocale::Malay, "Memuatkan data…"},
      {QLocale::Russian, "Загрузка данных…"}, {QLocale::Thai, "กำลังโหลดข้อมูล…"},
      {QLocale::German, "Loading data…"},
  };
  for (const auto& [language, expected] : cases) {
    EXPECT_EQ(splash::bootStageLabel(QLocale(language), BootStage::loadingData),
              QString::fromUtf8(expected));
  }
}

TEST_F(SplashTest, TimeoutOfANetworkKindSaysWeAreStillTrying) {
  show();
  runCritical();
  stages->noteConnectStarted();
  stages->noteOutcome(QStringLiteral("Host api.invalid not found"),
                      QStringLiteral("connectionError"), QStringLiteral("CheckToken"), std::nullopt,
                      {});
  clock->advance(30s);
  settle();
  ASSERT_NE(find("boot-recovery"), nullptr);
  EXPECT_EQ(text("boot-title"), QStringLiteral("Cannot reach the server. We are still trying"));
  EXPECT_EQ(text("boot-reason"),
            QStringLiteral("Cannot find the server: no network or DNS is not working."));
  EXPECT_EQ(text("boot-failure-stage"), QStringLiteral("Stage: Connecting to the server…"));
  EXPECT_EQ(find("boot-auto-retry"), nullptr);
  EXPECT_EQ(find("boot-restart-hint"), nullptr);  // connect had begun
  EXPECT_NE(find("boot-retry"), nullptr);
  EXPECT_NE(find("boot-diagnostics"), nullptr);
  EXPECT_EQ(find("boot-offline"), nullptr);
}

TEST_F(SplashTest, TimeoutBeforeConnectShowsTheRestartHint) {
  show();
  runCritical();
  clock->advance(15s);
  settle();
  EXPECT_EQ(text("boot-title"), QStringLiteral("Could not finish starting the app"));
  EXPECT_EQ(text("boot-reason"), QStringLiteral("This stage did not finish in time."));
  EXPECT_NE(find("boot-restart-hint"), nullptr);
}

TEST_F(SplashTest, HttpErrorCouldNotFinishAndCountdownNeverNegative) {
  show();
  runCritical();
  stages->noteConnectStarted();
  fail(
      std::make_exception_ptr(zym::ZymApiException({.errorType = http::HttpFailureKind::badResponse,
                                                    .code = 500,
                                                    .message = QStringLiteral("ERROR 500")})));
  EXPECT_EQ(text("boot-title"), QStringLiteral("Could not finish starting the app"));
  EXPECT_EQ(text("boot-reason"), QStringLiteral("The server returned an error."));
  EXPECT_EQ(text("boot-auto-retry"), QStringLiteral("Retrying automatically in 5 s"));
  clock->advance(1500ms);
  settle();
  EXPECT_EQ(text("boot-auto-retry"), QStringLiteral("Retrying automatically in 4 s"));
  // The user's retry goes back to the stage line.
  find<QPushButton>("boot-retry")->click();
  settle();
  EXPECT_EQ(find("boot-recovery"), nullptr);
  EXPECT_EQ(text("boot-stage-label"), QStringLiteral("Preparing the app…"));
}

TEST_F(SplashTest, NetworkErrorWithAutomaticRetryInRussian) {
  show(QLocale(QLocale::Russian));
  runCritical();
  fail(dnsError());
  EXPECT_EQ(text("boot-title"), QStringLiteral("Нет связи с сервером, продолжаем пробовать"));
  EXPECT_EQ(text("boot-auto-retry"), QStringLiteral("Повторим автоматически через 5 с"));
}

TEST_F(SplashTest, RestartRequiredHidesRetry) {
  show();
  stages->setCanContinueOffline(true);
  runCritical();
  fail(std::make_exception_ptr(runtime::StateError(QStringLiteral("store"))));
  stages->retry();
  settle();
  fail(std::make_exception_ptr(runtime::StateError(QStringLiteral("store"))));
  ASSERT_NE(find("boot-recovery"), nullptr);
  EXPECT_EQ(find("boot-retry"), nullptr);
  EXPECT_NE(find("boot-restart-required"), nullptr);
  EXPECT_NE(find("boot-offline"), nullptr);
  EXPECT_NE(find("boot-diagnostics"), nullptr);
  EXPECT_EQ(find("boot-auto-retry"), nullptr);
  EXPECT_EQ(text("boot-reason"), QStringLiteral("Initialization error on the device."));
}

TEST_F(SplashTest, DiagnosticsDialogShowsTheReportAsItWasWhenOpened) {
  show();
  runCritical();
  fail(dnsError());
  find<QPushButton>("boot-diagnostics")->click();
  settle();
  auto* dialog = panel->window()->findChild<QDialog*>(QStringLiteral("boot-diagnostics-dialog"));
  ASSERT_NE(dialog, nullptr);
  auto* report = dialog->findChild<QPlainTextEdit*>(QStringLiteral("boot-report"));
  ASSERT_NE(report, nullptr);
  const QString shown = report->toPlainText();
  EXPECT_EQ(shown, stages->diagnosticsReport());
  EXPECT_TRUE(shown.contains(QStringLiteral("failure: error / dns")));
  clock->advance(3s);  // the report in the dialog stays as it was
  settle();
  EXPECT_EQ(report->toPlainText(), shown);
  EXPECT_NE(stages->diagnosticsReport(), shown);
  dialog->findChild<QPushButton*>(QStringLiteral("boot-report-copy"))->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
  dialog->findChild<QPushButton*>(QStringLiteral("boot-report-close"))->click();
  settle();
  EXPECT_EQ(panel->window()->findChild<QDialog*>(QStringLiteral("boot-diagnostics-dialog")),
            nullptr);
}

TEST_F(SplashTest, SplashPageHandsOverWhenTheEntranceEnds) {
  int handovers = 0;
  const auto previous =
      model::DataControllerHandoff::install({[&handovers] { ++handovers; }, [] { return false; }});
  {
    splash::SplashPage page(*stages, QLocale(QLocale::English));
    ASSERT_NE(page.animation(), nullptr);
    ASSERT_NE(page.statusPanel(), nullptr);
    EXPECT_EQ(handovers, 0);
    page.animation()->setCurrentTime(1000);
    settle();
    EXPECT_EQ(handovers, 1);
  }
  // Opened by a broadcast-screen link: nothing shown, handed over at once.
  model::DataControllerHandoff::install({[&handovers] { ++handovers; }, [] { return true; }});
  {
    splash::SplashPage page(*stages, QLocale(QLocale::English));
    EXPECT_EQ(handovers, 2);
    EXPECT_EQ(page.animation(), nullptr);
    EXPECT_EQ(page.statusPanel(), nullptr);
  }
  model::DataControllerHandoff::install(previous);
}

TEST_F(SplashTest, ServerLabelsForTestAndNewServers) {
  const QLocale english(QLocale::English);
  EXPECT_EQ(splash::splashServerLabel(QStringLiteral("http://10.0.0.1:5077"), english),
            QStringLiteral("CONNECTION: TEST SERVER"));
  EXPECT_EQ(splash::splashServerLabel(QStringLiteral("http://10.0.0.1:5094"), english),
            QStringLiteral("NEW SERVER"));
  EXPECT_EQ(splash::splashServerLabel(QStringLiteral("https://api.example.com"), english),
            QString());
  zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
      zym::ZymServerParams::Servers{
          {QStringLiteral("http://10.0.0.1:5077"), QStringLiteral("test")}},
      QStringLiteral("http://10.0.0.1:5077")));
  {
    splash::SplashPage page(*stages, english);
    auto* label = page.findChild<QLabel*>(QStringLiteral("splash-server-label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("CONNECTION: TEST SERVER"));
  }
  zym::ZymServerOptions::setAvailableServers(nullptr);
}

class CountedController final : public reactive::Controller {
 public:
  explicit CountedController(int* made) { ++*made; }
};

TEST(SplashBindingTest, RegistersOnceForTheLifeOfTheProcess) {
  reactive::ControllerRegistry registry;
  int made = 0;
  auto& list = splash::SplashBinding::registrations();
  const auto saved = list;
  list.push_back(
      splash::SplashBinding::permanent<CountedController>([&made](reactive::ControllerRegistry&) {
        return std::make_unique<CountedController>(&made);
      }));
  splash::SplashBinding binding;
  const routing::Route route;
  binding.dependencies(registry, route);
  auto* first = registry.find<CountedController>();
  binding.dependencies(registry, route);  // entering "/" again keeps the same instance
  EXPECT_EQ(registry.find<CountedController>(), first);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(registry.remove<CountedController>());  // permanent
  list = saved;
}

}  // namespace
