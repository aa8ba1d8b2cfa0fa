// The language and country of start links, remembered in real preferences in a temporary
// folder; the interface language handed to the data provider and the local back-end.
#include "services/link_language.h"

#include "backend/local_backend.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/debug_print.h"
#include "service/instance_config.h"
#include "services/login_locale_sync.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using services::LinkLanguage;

class LinkLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = runtime::setPrintSink([this](const QString& line) { log << line; });
    store = preferences::PreferenceStore::open(folder_.filePath(QStringLiteral("prefs.sqlite")));
    preferences::PreferenceStore::setInstance(store);
    LinkLanguage::clear();
  }
  void TearDown() override {
    LinkLanguage::clear();
    preferences::PreferenceStore::setInstance(nullptr);
    runtime::setPrintSink(previousSink_);
  }

  [[nodiscard]] std::optional<QString> stored(const char* key) const {
    return store->getString(service::InstanceConfig::key(QString::fromLatin1(key)));
  }

  std::shared_ptr<preferences::PreferenceStore> store;
  QStringList log;

 private:
  QTemporaryDir folder_;
  runtime::PrintSink previousSink_;
};

TEST_F(LinkLanguageTest, ParsesLanguageTags) {
  const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
      {std::nullopt, std::nullopt},
      {QString(), std::nullopt},
      {QStringLiteral("pt_BR"), std::nullopt},
      {QStringLiteral("RU-ru"), QStringLiteral("ru")},
      {QStringLiteral(" th "), QStringLiteral("th")},
      {QStringLiteral("ms_MY"), QStringLiteral("ms")},
      {QStringLiteral("EN"), QStringLiteral("en")},
      {QStringLiteral("-en"), std::nullopt},
      {QStringLiteral("de"), std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(LinkLanguage::parse(text), expected) << text.value_or("none").toStdString();
  }
}

struct CaptureCase {
  const char* link;
  std::optional<QString> language;
  std::optional<QString> country;
  std::optional<QString> storedLanguage;
  std::optional<QString> storedCountry;
};

TEST_F(LinkLanguageTest, CapturesLanguageAndCountry) {
  const std::vector<CaptureCase> cases = {
      {"zelvaro://app/match?lang=th", "th", "TH", "th", "TH"},
      {"zelvaro://app/match?lang=ms", "ms", "MY", "ms", "MY"},
      {"zelvaro://app/match?lang=ru&country=kz", "ru", "KZ", "ru", "KZ"},
      {"zelvaro://app/match?lang=en", "en", std::nullopt, "en", std::nullopt},
      {"zelvaro://app/x#/page?lang=th&country=la", "th", "LA", "th", "LA"},
      {"zelvaro://app/x?lang=ms#/page?lang=th", "ms", "MY", "ms", "MY"},
  };
  for (const CaptureCase& item : cases) {
    SCOPED_TRACE(item.link);
    LinkLanguage::clear();
    EXPECT_EQ(LinkLanguage::capture(QUrl(item.link)), item.language);
    EXPECT_EQ(LinkLanguage::linkLocale(), item.language);
    EXPECT_EQ(LinkLanguage::linkCountry(), item.country);
    EXPECT_EQ(stored("link_language"), item.storedLanguage);
    EXPECT_EQ(stored("link_country"), item.storedCountry);
  }
  EXPECT_TRUE(log.contains("[LinkLanguage] из ссылки: lang=ru, country=KZ"));
}

TEST_F(LinkLanguageTest, AThreeLetterCountryRemovesTheStoredOne) {
  LinkLanguage::capture(QUrl("zelvaro://app/match?lang=ru&country=kz"));
  ASSERT_EQ(stored("link_country"), "KZ");
  EXPECT_EQ(LinkLanguage::capture(QUrl("zelvaro://app/match?lang=ru&country=kaz")), "ru");
  EXPECT_EQ(LinkLanguage::linkCountry(), std::nullopt);
  EXPECT_EQ(stored("link_country"), std::nullopt);
}

TEST_F(LinkLanguageTest, ACountryWithoutLanguageStaysInMemoryOnly) {
  LinkLanguage::capture(QUrl("zelvaro://app/match?lang=en"));
  EXPECT_EQ(LinkLanguage::capture(QUrl("zelvaro://app/match?lang=de&country=DE")), std::nullopt);
  EXPECT_EQ(LinkLanguage::linkLocale(), "en");
  EXPECT_EQ(LinkLanguage::linkCountry(), "DE");
  EXPECT_EQ(stored("link_language"), "en");
  EXPECT_EQ(stored("link_country"), std::nullopt);
  EXPECT_TRUE(log.contains("[LinkLanguage] из ссылки: country=DE (без языка — не запоминаем)"));
  // Nothing at all changes nothing.
  EXPECT_EQ(LinkLanguage::capture(QUrl("zelvaro://app/match?x=1")), std::nullopt);
  EXPECT_EQ(LinkLanguage::linkCountry(), "DE");
}

TEST_F(LinkLanguageTest, InitRestoresAndClearForgets) {
  LinkLanguage::capture(QUrl("zelvaro://app/match?lang=ru&country=kz"));
  LinkLanguage::clear();
  EXPECT_EQ(LinkLanguage::linkLocale(), std::nullopt);
  testsupport::runTask(LinkLanguage::init());
  EXPECT_EQ(LinkLanguage::linkLocale(), std::nullopt);

  LinkLanguage::capture(QUrl("zelvaro://app/match?lang=th"));
  store->setString(service::InstanceConfig::key("link_country"), "TH");
  LinkLanguage::clear();
  store->setString(service::InstanceConfig::key("link_language"), "TH_th");
  store->setString(service::InstanceConfig::key("link_country"), "TH");
  testsupport::runTask(LinkLanguage::init());
  EXPECT_EQ(LinkLanguage::linkLocale(), "th");
  EXPECT_EQ(LinkLanguage::linkCountry(), "TH");
  LinkLanguage::clear();
  EXPECT_EQ(stored("link_language"), std::nullopt);
  EXPECT_EQ(stored("link_country"), std::nullopt);
}

TEST_F(LinkLanguageTest, ResolvesLinkThenDeviceThenFallback) {
  const QLocale fallback(QLocale::English);
  EXPECT_EQ(LinkLanguage::resolve({QLocale(QLocale::Russian)}, fallback, "th").language(),
            QLocale::Thai);
  const QLocale resolved =
      LinkLanguage::resolve({QLocale(QLocale::German), QLocale(QLocale::Malay, QLocale::Malaysia)},
                            fallback, std::nullopt);
  EXPECT_EQ(resolved.language(), QLocale::Malay);
  EXPECT_EQ(resolved.territory(), QLocale::Malaysia);
  EXPECT_EQ(LinkLanguage::resolve({QLocale(QLocale::German)}, fallback, "de"), fallback);
}

TEST(LoginLocaleSyncTest, PushesTheLanguageToTheServer) {
  testsupport::ScopedDataContext context;
  backend::LocalBackend server;
  ASSERT_TRUE(server.start());
  auto provider = testsupport::providerFor(server);
  ASSERT_TRUE(testsupport::runTask(provider->anonymousLogin()));
  QStringList log;
  const auto previous = runtime::setPrintSink([&log](const QString& line) { log << line; });

  testsupport::runTask(services::LoginLocaleSync::push(provider, QString()));
  testsupport::runTask(services::LoginLocaleSync::push(nullptr, QStringLiteral("th")));
  EXPECT_TRUE(server.requestsTo(QStringLiteral("/Api/Auth/SetLocale")).empty());

  testsupport::runTask(services::LoginLocaleSync::push(provider, QStringLiteral("th")));
  EXPECT_EQ(provider->languageCode(), "th");
  EXPECT_EQ(server.localeOf(provider->token()), "th");

  services::LoginLocaleSync::remember(provider, QStringLiteral("ms"));
  EXPECT_EQ(provider->languageCode(), "ms");
  EXPECT_EQ(server.localeOf(provider->token()), "th");

  // An unreachable server is the provider's own answer (0), not a failure of the push.
  server.stop();
  testsupport::runTask(services::LoginLocaleSync::push(provider, QStringLiteral("en")),
                       std::chrono::seconds(20));
  EXPECT_EQ(provider->languageCode(), "en");
  EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const QString& line) {
    return line.startsWith("[LoginLocaleSync] SetLocale failed: ");
  })) << log.join('\n').toStdString();
  runtime::setPrintSink(previous);
}

}  // namespace
