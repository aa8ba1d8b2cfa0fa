// The external-browser panel of the browser providers' sign-in dialog.
#include "login/social_external_browser_panel.h"
#include "l10n/app_language.h"
#include "login/social_login_provider.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(SocialExternalBrowserPanel, OnlyWebAddressesOpenOutside) {
  for (const QString& address :
       {QStringLiteral("tg://resolve?domain=x"), QStringLiteral("file:///etc/passwd"),
        QStringLiteral("javascript:alert(1)"), QStringLiteral("not an address")}) {
    EXPECT_FALSE(login::openInExternalBrowser(address)) << address.toStdString();
  }
}

TEST(SocialExternalBrowserPanel, AFailedLaunchOffersAnotherTryAndTheButtonLaunchesAgain) {
  l10n::AppLanguage::reset();
  QStringList opened;
  bool opens = false;
  login::SocialExternalBrowserPanel panel(
      QStringLiteral("https://vk.provider.test/authorize?state=s"), [&](const QString& address) {
        opened << address;
        return opens;
      });
  panel.show();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !opened.isEmpty(); }, 2s));
  EXPECT_TRUE(panel.openFailed());
  EXPECT_TRUE(panel.failureLabel()->isVisible());
  EXPECT_EQ(panel.failureLabel()->text(), QStringLiteral("Try another login method"));
  EXPECT_EQ(panel.enterButton()->objectName(), QStringLiteral("social-external-browser"));
  EXPECT_TRUE(panel.enterButton()->isEnabled());

  opens = true;
  QTest::mouseClick(panel.enterButton(), Qt::LeftButton);
  EXPECT_EQ(opened.size(), 2);
  EXPECT_FALSE(panel.openFailed());
  EXPECT_FALSE(panel.failureLabel()->isVisible());
}

TEST(SocialExternalBrowserPanel, ANonWebAddressIsNotOpenedAndSaysSo) {
  l10n::AppLanguage::reset();
  login::SocialExternalBrowserPanel panel(QStringLiteral("tg://resolve?domain=league_bot"));
  panel.show();
  ASSERT_TRUE(testsupport::waitUntil([&] { return panel.openFailed(); }, 2s));
  EXPECT_TRUE(panel.failureLabel()->isVisible());
}

}  // namespace
