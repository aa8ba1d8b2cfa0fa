#include "l10n/app_language.h"
#include "platform/preferences/preference_store.h"

#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using l10n::AppLanguage;

TEST(StartLanguage, LinkThenStoredChoiceThenSystemThenEnglish) {
  struct Case {
    std::optional<QString> stored;
    std::optional<QString> link;
    const char* system;
    const char* expected;
  };
  const std::vector<Case> cases{
      {std::nullopt, std::nullopt, "ru_RU", "ru"},
      {std::nullopt, std::nullopt, "ms_MY", "ms"},
      {std::nullopt, std::nullopt, "de_DE", "en"},
      {std::nullopt, std::nullopt, "id_ID", "en"},
      {std::nullopt, QStringLiteral("th"), "ru_RU", "th"},
      {std::nullopt, QStringLiteral("de"), "ms_MY", "ms"},
      {QStringLiteral("th"), std::nullopt, "ru_RU", "th"},
      {QStringLiteral("ru"), QStringLiteral("th"), "en_US", "th"},
      {QStringLiteral("ru"), QStringLiteral("de"), "en_US", "ru"},
      {QStringLiteral("fr"), QStringLiteral("th"), "en_US", "th"},
      {QStringLiteral(""), std::nullopt, "th_TH", "th"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored.value_or(QStringLiteral("-")).toStdString()) + "/" +
                 c.link.value_or(QStringLiteral("-")).toStdString() + "/" + c.system);
    EXPECT_EQ(l10n::chooseStartLanguage(c.stored, c.link, QLocale(QString::fromLatin1(c.system))),
              QString::fromLatin1(c.expected));
  }
}

class AppLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = preferences::PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.sqlite")));
    AppLanguage::reset();
  }
  void TearDown() override { AppLanguage::reset(); }

  QTemporaryDir dir_;
  std::shared_ptr<preferences::PreferenceStore> store_;
  const QString key_ = QStringLiteral("app_language_2");
};

TEST_F(AppLanguageTest, FirstStartFollowsTheSystemAndAChoiceWinsNextTime) {
  EXPECT_EQ(AppLanguage::current().localeName(), QStringLiteral("en"));
  AppLanguage::restore(store_, key_, std::nullopt, QLocale(QStringLiteral("th_TH")));
  EXPECT_EQ(AppLanguage::current().localeName(), QStringLiteral("th"));
  EXPECT_FALSE(store_->contains(key_));

  std::vector<QString> heard;
  QObject context;
  AppLanguage::language().subscribe(&context, [&](const QString& code) { heard.push_back(code); });

  EXPECT_FALSE(AppLanguage::setLocale(QLocale(QStringLiteral("de_DE"))));
  EXPECT_EQ(AppLanguage::current().localeName(), QStringLiteral("th"));
  EXPECT_TRUE(heard.empty());

  EXPECT_TRUE(AppLanguage::setLocale(QLocale(QStringLiteral("ru_RU"))));
  EXPECT_EQ(AppLanguage::current().localeName(), QStringLiteral("ru"));
  EXPECT_EQ(AppLanguage::current().group(), QStringLiteral("Группа"));
  EXPECT_EQ(heard, std::vector<QString>{QStringLiteral("ru")});
  EXPECT_EQ(store_->getString(key_), QStringLiteral("ru"));

  // The next start: the stored choice beats the system locale.
  AppLanguage::reset();
  AppLanguage::restore(store_, key_, std::nullopt, QLocale(QStringLiteral("th_TH")));
  EXPECT_EQ(AppLanguage::current().localeName(), QStringLiteral("ru"));
}

TEST_F(AppLanguageTest, AChoiceWithoutAStoreStillSwitches) {
  EXPECT_TRUE(AppLanguage::setLocale(QLocale(QStringLiteral("ms"))));
  EXPECT_EQ(AppLanguage::current().fouls(), QStringLiteral("Fouls"));
  EXPECT_EQ(AppLanguage::language().value(), QStringLiteral("ms"));
}

}  // namespace
