// A social sign-in whose answer comes back as a start link: the central controller's cold
// start verifies it against the local back-end and loads the signed-in user; an answer with
// another state is refused and the user stays anonymous.
#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/requests/zym_local_db_access.h"
#include "data_framework/requests/zym_request_persistence.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_server_params.h"
#include "login/sign_in_installation.h"
#include "login/social_login_provider.h"
#include "model/data_controller/data_controller.h"
#include "model/data_controller/pending_start_link.h"
#include "model/data_controller/sign_in_hooks.h"
#include "model/data_controller/type_registration.h"
#include "model/user_item.h"
#include "platform/reactive/controller_registry.h"
#include "platform/runtime/debug_print.h"
#include "service/offline_start.h"
#include "tests/login/login_test_support.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class SocialSignInLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("HOME", stores_.path(QStringLiteral("home")).toLocal8Bit());
    service::OfflineStart::instance().resetForTests();
    model::PendingStartLink::current() = {};
    ASSERT_TRUE(server_.start());
    server_.registerTypes(
        [](zym::ZymDataClient& registry) { model::registerDataTypes(registry, nullptr); });
    server_.putRecord(QStringLiteral("UserItem"), {{"id", kUserId.toStdString()},
                                                   {"email", "vk-user@example.org"},
                                                   {"userType", 4},
                                                   {"languageId", "en"}});
    server_.addSocialUser(QStringLiteral("vk"), QStringLiteral("code-42"),
                          QStringLiteral("vk-user@example.org"));
    zym::ZymServerOptions::setAvailableServers(std::make_shared<zym::ZymServerParams>(
        zym::ZymServerParams::Servers{{server_.baseUrl(), QStringLiteral("test")}},
        server_.baseUrl()));
    zym::installRequestPersistence();
    zym::installLocalDbAccess();
    login::installSignIn();
    previousSink_ = runtime::setPrintSink([this](const QString& line) { log_ << line; });
  }

  void TearDown() override {
    reactive::ControllerRegistry::instance().remove<model::DataController>({}, true);
    runtime::setPrintSink(previousSink_);
    model::SignInHooks::installed() = {};
    model::PendingStartLink::current() = {};
    zym::ZymRequestOutcome::observer() = nullptr;
    qputenv("HOME", home_);
  }

  // The sign-in page's part: the request step, the provider's page opened outside. Returns
  // the state the page carries.
  QString startVkSignInOnThisDevice() {
    auto pageProvider = testsupport::providerFor(server_);
    testsupport::runTask(pageProvider->anonymousLogin());
    login::SocialLoginProvider social(pageProvider);
    QString opened;
    const auto external =
        [&opened](QString url) -> QCoro::Task<std::optional<login::ZymSocialLoginResponse>> {
      opened = url;
      co_return std::nullopt;
    };
    EXPECT_FALSE(testsupport::runTask(
        social.processLogin(std::make_shared<login::VkIdAuth>(), nullptr, external)));
    return QUrlQuery(QUrl(opened)).queryItemValue(QStringLiteral("state"));
  }

  // The provider's return link, as the link capture keeps it.
  void linkArrives(const QString& state) {
    model::PendingStartLink& link = model::PendingStartLink::current();
    link.deepLinkMode = model::EDeepLinkMode::vkAuthUser;
    link.parameters = {{QStringLiteral("state"), state},
                       {QStringLiteral("code"), QStringLiteral("code-42")},
                       {QStringLiteral("deviceId"), QStringLiteral("device-7")}};
  }

  model::DataController& startController() {
    auto& controller = reactive::ControllerRegistry::instance().put(
        std::make_unique<model::DataController>(), {}, reactive::Lifetime::Permanent);
    controller.splashAnimationFinished();
    return controller;
  }

  inline static const QString kUserId = QStringLiteral("7d2f61c4-0000-4000-8000-0000000000b1");
  testsupport::ScopedDataContext context_;
  logintest::ScopedDeviceStores stores_;
  logintest::ScopedEnvironment settings_ = logintest::browserProviders();
  const QByteArray home_ = qgetenv("HOME");
  backend::LocalBackend server_;
  QStringList log_;
  runtime::PrintSink previousSink_;
};

TEST_F(SocialSignInLinkTest, TheReturnLinkSignsInAndTheUserIsLoaded) {
  const QString state = startVkSignInOnThisDevice();
  ASSERT_EQ(state.size(), 32);
  linkArrives(state);
  model::DataController& controller = startController();

  ASSERT_TRUE(testsupport::waitUntil(
      [&] {
        return !controller.provider()->isAnonymous() && controller.currentUser()->id() == kUserId;
      },
      30s))
      << log_.join('\n').toStdString();
  EXPECT_EQ(server_.loginOf(controller.provider()->token()), QStringLiteral("vk-user@example.org"));
  const auto verify = server_.requestsTo(QStringLiteral("/Api/Auth/PhoneLoginVerifyVK"));
  ASSERT_EQ(verify.size(), 1u);
  const auto body = verify.front().json();
  EXPECT_EQ(body["state"], state.toStdString());
  EXPECT_EQ(body["code"], "code-42");
  EXPECT_EQ(body["loginType"], "VkId");
  EXPECT_EQ(body["payload"]["device_id"], "device-7");
  EXPECT_EQ(model::PendingStartLink::current().deepLinkMode, model::EDeepLinkMode::none);
  EXPECT_TRUE(log_.contains(QStringLiteral("[analytics] login_succeeded method=vk")))
      << log_.join('\n').toStdString();
}

TEST_F(SocialSignInLinkTest, AReturnLinkWithAnotherStateIsRefusedAndTheStartGoesOn) {
  (void)startVkSignInOnThisDevice();
  linkArrives(QStringLiteral("state-from-another-attempt-000000"));
  model::DataController& controller = startController();

  ASSERT_TRUE(testsupport::waitUntil(
      [&] { return log_.contains(QStringLiteral("[VkAuth] processVerify failed")); }, 30s))
      << log_.join('\n').toStdString();
  EXPECT_TRUE(controller.provider()->isAnonymous());
  EXPECT_TRUE(server_.requestsTo(QStringLiteral("/Api/Auth/PhoneLoginVerifyVK")).empty());
  EXPECT_EQ(model::PendingStartLink::current().deepLinkMode, model::EDeepLinkMode::none);
}

}  // namespace
