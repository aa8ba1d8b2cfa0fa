// The application root's language choice: every open screen is built again in the chosen
// language, and the choice is remembered for the next start.
#include "l10n/app_language.h"
#include "l10n/app_localizations_languages.h"
#include "main/zelvaro_app.h"
#include "platform/preferences/preference_store.h"
#include "platform/routing/navigator.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QString titleOnTop(const routing::Navigator& navigator) {
  const auto* title = navigator.topPage()->findChild<QLabel*>(QStringLiteral("unavailable-title"));
  return title != nullptr ? title->text() : QString();
}

TEST(AppRootLanguageTest, AChosenLanguageRebuildsOpenScreensAndIsRemembered) {
  testsupport::ScopedDataContext context;
  QTemporaryDir folder;
  auto store = preferences::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.sqlite")));
  preferences::PreferenceStore::setInstance(store);
  // Nothing answers there: the start keeps trying in the background, which is all it needs.
  qputenv("ZELVARO_SERVER_URL", "http://127.0.0.1:9");
  const QString key = QStringLiteral("app_language_test");
  l10n::AppLanguage::restore(store, key, std::nullopt, QLocale(QStringLiteral("en_US")));

  {
    zelvaro_main::ZelvaroApp root(/*localBootSmoke=*/false);
    routing::Navigator& navigator = *root.navigator();
    navigator.setAnimationsEnabled(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigator.depth() == 1; }, 5s));
    // A screen this version does not have, over the splash screen.
    auto opened = navigator.push(QStringLiteral("/tournament_list"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return navigator.currentLocation() == QStringLiteral("/tournament_list"); }, 5s));
    EXPECT_EQ(titleOnTop(navigator), l10n::AppLocalizationsEn().screen_unavailable_title());

    auto* choice = root.findChild<QComboBox*>(QStringLiteral("language-choice"));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->count(), 4);
    const int russian = choice->findData(QStringLiteral("ru"));
    ASSERT_GE(russian, 0);
    choice->setCurrentIndex(russian);
    emit choice->activated(russian);

    EXPECT_EQ(l10n::AppLanguage::current().localeName(), QStringLiteral("ru"));
    EXPECT_EQ(navigator.depth(), 2);
    EXPECT_EQ(titleOnTop(navigator), l10n::AppLocalizationsRu().screen_unavailable_title());
    EXPECT_EQ(store->getString(key), std::optional<QString>(QStringLiteral("ru")));
    EXPECT_EQ(zelvaro_main::ZelvaroApp::defaultLocale().language(), QLocale::Russian);

    // A switch made elsewhere shows in the choice too.
    l10n::AppLanguage::setLocale(QLocale(QStringLiteral("th")));
    EXPECT_EQ(choice->currentData().toString(), QStringLiteral("th"));
    EXPECT_EQ(titleOnTop(navigator), l10n::AppLocalizationsTh().screen_unavailable_title());
  }
  l10n::AppLanguage::reset();
  preferences::PreferenceStore::setInstance(nullptr);
  qunsetenv("ZELVARO_SERVER_URL");
}

}  // namespace
