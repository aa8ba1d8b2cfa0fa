// The provider's open-login-page event: the offline start is given up and the anonymous
// sign-in of PhoneLoginTemp taken.
#include "model/data_controller/open_login_page.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_server_params.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace linkstest {
namespace {

class OpenLoginPage : public ::testing::Test {
 protected:
  void SetUp() override {
    provider_ = std::make_shared<zym::ZymDataProvider>(QStringLiteral("1.0.0"),
                                                       std::make_shared<zym::ZymServerParams>());
    provider_->setToken(QStringLiteral("stale"));
    provider_->setIsAnonymous(false);
    services_.provider = provider_.get();
    services_.offlineStartInProgress = [this] { return offline_; };
    services_.rejectOfflineStart = [this]() -> QCoro::Task<> {
      events_ << QStringLiteral("offlineRejected");
      offline_ = false;
      co_return;
    };
    services_.phoneLoginTemp = [this]() -> QCoro::Task<nlohmann::ordered_json> {
      events_ << QStringLiteral("PhoneLoginTemp");
      co_return answer_;
    };
    services_.rememberToken = [this] { return remember_; };
    services_.saveCurrentServerToken = [this]() -> QCoro::Task<> {
      events_ << QStringLiteral("saved ") + provider_->token();
      co_return;
    };
  }

  testsupport::ScopedDataContext dataContext_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
  model::OpenLoginPageServices services_;
  nlohmann::ordered_json answer_ = nlohmann::ordered_json::array();
  QStringList events_;
  bool offline_ = false;
  bool remember_ = true;
};

TEST_F(OpenLoginPage, TakesTheAnonymousSignIn) {
  offline_ = true;
  answer_ = {{{"token", "anon-1"}, {"isAnonymous", true}}};
  testsupport::runTask(model::openLoginPage(services_));
  EXPECT_EQ(events_,
            (QStringList{QStringLiteral("offlineRejected"), QStringLiteral("PhoneLoginTemp")}));
  EXPECT_EQ(provider_->token(), QStringLiteral("anon-1"));
  EXPECT_TRUE(provider_->isAnonymous());
}

TEST_F(OpenLoginPage, AnEmptyOrRefusedAnswerKeepsTheSession) {
  testsupport::runTask(model::openLoginPage(services_));
  EXPECT_EQ(provider_->token(), QStringLiteral("stale"));

  answer_ = {{{"token", "x"}, {"isError", true}, {"errorCode", 5}}};
  remember_ = false;
  testsupport::runTask(model::openLoginPage(services_));
  EXPECT_EQ(provider_->token(), QStringLiteral("stale"));
  EXPECT_EQ(events_,
            (QStringList{QStringLiteral("PhoneLoginTemp"), QStringLiteral("PhoneLoginTemp")}));
}

TEST_F(OpenLoginPage, ASignedInAnswerIsRememberedForTheServerGroup) {
  answer_ = {{{"token", "user-7"}, {"isAnonymous", false}}};
  testsupport::runTask(model::openLoginPage(services_));
  EXPECT_EQ(events_.last(), QStringLiteral("saved user-7"));
}

}  // namespace
}  // namespace linkstest
