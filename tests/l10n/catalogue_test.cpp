#include "l10n/app_localizations.h"
#include "l10n/app_localizations_languages.h"
#include "l10n/language_code.h"
#include "l10n/plural_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using l10n::AppLocalizations;
using l10n::lookupAppLocalizations;

std::unique_ptr<AppLocalizations> lookup(const char* locale) {
  return lookupAppLocalizations(QLocale(QString::fromLatin1(locale)));
}

TEST(Lookup, PicksTheClassByLanguageOnly) {
  struct Case {
    const char* locale;
    const std::type_info& type;
    const char* name;
  };
  const std::vector<Case> cases{
      {"en", typeid(l10n::AppLocalizationsEn), "en"},
      {"en_GB", typeid(l10n::AppLocalizationsEn), "en"},
      {"en_US", typeid(l10n::AppLocalizationsEn), "en"},
      {"ms_MY", typeid(l10n::AppLocalizationsMs), "ms"},
      {"ru_RU", typeid(l10n::AppLocalizationsRu), "ru"},
      {"th_TH", typeid(l10n::AppLocalizationsTh), "th"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const auto catalogue = lookup(c.locale);
    EXPECT_EQ(typeid(*catalogue), c.type);
    EXPECT_EQ(catalogue->localeName(), QString::fromLatin1(c.name));
    EXPECT_TRUE(l10n::isSupported(QLocale(QString::fromLatin1(c.locale))));
  }
}

TEST(Lookup, OtherLanguagesAreUnsupportedAndRaise) {
  for (const char* locale : {"de", "pt_BR", "id", "in", "he", "iw"}) {
    SCOPED_TRACE(locale);
    const QLocale qlocale{QString::fromLatin1(locale)};
    EXPECT_FALSE(l10n::isSupported(qlocale));
    try {
      (void)lookupAppLocalizations(qlocale);
      ADD_FAILURE() << "no error";
    } catch (const l10n::UnsupportedLocaleError& e) {
      const QString message = QString::fromUtf8(e.what());
      EXPECT_TRUE(message.startsWith(
          QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"") +
          qlocale.name() + u'"'))
          << e.what();
      EXPECT_TRUE(message.contains(QStringLiteral("please report"))) << e.what();
    }
  }
}

TEST(Lookup, DeprecatedLanguageCodesAreReplaced) {
  EXPECT_EQ(l10n::languageCode(QStringLiteral("in_ID")), QStringLiteral("id"));
  EXPECT_EQ(l10n::languageCode(QStringLiteral("iw")), QStringLiteral("he"));
  EXPECT_EQ(l10n::languageCode(QStringLiteral("mo-MD")), QStringLiteral("ro"));
  EXPECT_EQ(l10n::languageCode(QStringLiteral("RU-ru")), QStringLiteral("ru"));
  EXPECT_EQ(l10n::languageCode(QLocale(QStringLiteral("in"))), QStringLiteral("id"));
}

TEST(Lookup, TwoObjectsOfOneLanguageGiveTheSameTexts) {
  const auto first = lookup("th");
  const auto second = lookup("th_TH");
  EXPECT_EQ(first->broadcast_screens_count(4), second->broadcast_screens_count(4));
  EXPECT_EQ(first->players(), second->players());
}

TEST(PluralRules, CategoriesByLanguage) {
  using l10n::PluralForm;
  struct Case {
    qint64 count;
    PluralForm russian;
  };
  const std::vector<Case> russian{
      {0, PluralForm::many},  {1, PluralForm::one},    {2, PluralForm::few},
      {4, PluralForm::few},   {5, PluralForm::many},   {11, PluralForm::many},
      {12, PluralForm::many}, {14, PluralForm::many},  {21, PluralForm::one},
      {22, PluralForm::few},  {25, PluralForm::many},  {101, PluralForm::one},
      {104, PluralForm::few}, {111, PluralForm::many}, {-21, PluralForm::one},
  };
  for (const Case& c : russian) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(l10n::pluralCategory(u"ru", c.count), c.russian);
    EXPECT_EQ(l10n::pluralCategory(u"en", c.count),
              c.count == 1 ? PluralForm::one : PluralForm::other);
    EXPECT_EQ(l10n::pluralCategory(u"ms", c.count), PluralForm::other);
    EXPECT_EQ(l10n::pluralCategory(u"th", c.count), PluralForm::other);
  }
}

// One row: a language, a count and the text an entry gives.
struct TextCase {
  const char* locale;
  int count;
  const char* expected;
};

void expectTexts(const std::vector<TextCase>& cases,
                 const std::function<QString(const AppLocalizations&, int)>& entry) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.count));
    EXPECT_EQ(entry(*lookup(c.locale), c.count), QString::fromUtf8(c.expected));
  }
}

TEST(CountedEntries, ZeroAndOneFormsComeFirst) {
  expectTexts(
      {
          {"en", 0, "Retention period expired"},
          {"en", 1, "1 day left"},
          {"en", 2, "2 days left"},
          {"ms", 0, "Tempoh simpanan telah tamat"},
          {"ms", 1, "1 hari lagi"},
          {"ru", 0, "Срок хранения истёк"},
          {"ru", 1, "Остался 1 день"},
          {"ru", 21, "Остался 21 день"},
          {"ru", 3, "Осталось 3 дня"},
          {"ru", 5, "Осталось 5 дней"},
          {"th", 0, "หมดระยะเวลาเก็บแล้ว"},
          {"th", 1, "เหลือ 1 วัน"},
          {"th", 7, "เหลือ 7 วัน"},
      },
      [](const AppLocalizations& t, int n) { return t.achievement_restore_days_left(n); });
}

TEST(CountedEntries, CategoriesAndFallbackToOther) {
  expectTexts(
      {
          {"ru", 1, "1 экран"},
          {"ru", 21, "21 экран"},
          {"ru", 2, "2 экрана"},
          {"ru", 22, "22 экрана"},
          {"ru", 104, "104 экрана"},
          {"ru", 5, "5 экранов"},
          {"ru", 11, "11 экранов"},
          {"ru", 12, "12 экранов"},
          {"ru", 111, "111 экранов"},
          {"ru", 0, "0 экранов"},
          {"ms", 1, "1 skrin"},
          {"ms", 21, "21 skrin"},
          {"en", 0, "0 screens"},
          {"en", 1, "1 screen"},
          {"th", 1, "1 หน้าจอ"},
      },
      [](const AppLocalizations& t, int n) { return t.broadcast_screens_count(n); });
  expectTexts(
      {
          {"ru", 5, "Будут изменены 5 матчей"},
          {"ru", 11, "Будут изменены 11 матчей"},
          {"ru", 25, "Будут изменены 25 матчей"},
          {"ru", 1, "Будет изменён 1 матч"},
          {"en", 1, "1 match will be changed"},
          {"ms", 1, "1 perlawanan akan diubah"},
      },
      [](const AppLocalizations& t, int n) {
        return t.refereeApplyWarning(n).section(u'.', 0, 0);
      });
  // Malay and Thai keep their single form for 1; Thai's text never depends on the count.
  expectTexts({{"ms", 1, "1 slaid"}, {"ms", 3, "3 slaid"}},
              [](const AppLocalizations& t, int n) { return t.live_cfg_slides_count(n); });
  expectTexts({{"th", 1, "มี 1 เหตุการณ์ที่ยังไม่ได้ส่งไปยังเซิร์ฟเวอร์"}},
              [](const AppLocalizations& t, int n) { return t.match_end_events_pending(n); });
}

TEST(CountedEntries, SentenceAfterThePluralIsTheSameForEveryCount) {
  for (const char* locale : {"en", "ms", "ru", "th"}) {
    SCOPED_TRACE(locale);
    const auto t = lookup(locale);
    const QString ending = t->refereeApplyWarning(1).section(u'.', 1);
    EXPECT_FALSE(ending.isEmpty());
    for (int n : {2, 5, 21}) EXPECT_EQ(t->refereeApplyWarning(n).section(u'.', 1), ending);
  }
  EXPECT_EQ(lookup("en")->refereeApplyConflicts(2),
            QStringLiteral("Of these, 2 matches have their own referees. Confirming will replace "
                           "them with the assignments from this page."));
}

TEST(ChosenEntries, ExactKeyElseOther) {
  struct Case {
    const char* locale;
    const char* approver;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{
           {"en", "captain", "captain decides"},
           {"en", "Captain", "decides: Captain"},
           {"en", "", "decides: "},
           {"en", "owner", "card owner decides"},
           {"ru", "coach", "решает тренер"},
           {"ms", "referee", "memutuskan: referee"},
           {"th", "support", "ฝ่ายสนับสนุนเป็นผู้ตัดสิน"},
       }) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.approver);
    EXPECT_EQ(lookup(c.locale)->organizer_pending_link_approver(QString::fromUtf8(c.approver)),
              QString::fromUtf8(c.expected));
  }
}

TEST(ChosenEntries, CountedCasesAndUnknownOutcome) {
  struct Case {
    const char* locale;
    int count;
    const char* outcome;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{
           {"en", 1, "updated", "Updated 1 match"},
           {"en", 3, "failed", "Failed to update 3 matches"},
           {"ru", 5, "skipped", "Пропущено 5 матчей"},
           {"ru", 2, "updated", "Обновлены 2 матча"},
           {"ms", 1, "updated", "1 perlawanan dikemas kini"},
           {"th", 4, "failed", "อัปเดตไม่สำเร็จ 4 นัด"},
           {"en", 12345, "archived", "12345"},
           {"ru", 7, "Updated", "7"},
           {"th", 1, "", "1"},
       }) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.outcome);
    EXPECT_EQ(lookup(c.locale)->refereeApplySummary(c.count, QString::fromUtf8(c.outcome)),
              QString::fromUtf8(c.expected));
  }
}

TEST(ComposedEntries, ArgumentsGoWhereEachLanguagePutsThem) {
  EXPECT_EQ(lookup("en")->exchange_not_matched_found_in_db(3, 7),
            QStringLiteral("Not matched (7) / Similar found in DB (3)"));
  for (const char* locale : {"en", "ms", "ru", "th"}) {
    SCOPED_TRACE(locale);
    const QString text = lookup(locale)->exchange_not_matched_found_in_db(3, 7);
    EXPECT_LT(text.indexOf(QStringLiteral("(7)")), text.indexOf(QStringLiteral("(3)")));
    const QString progress = lookup(locale)->schedule3_plan_progress_n(1, 20, 8);
    EXPECT_LT(progress.indexOf(QStringLiteral("8")), progress.indexOf(QStringLiteral("20")));
  }
  EXPECT_EQ(lookup("ms")->schedule3_plan_progress_n(1, 20, 8),
            QStringLiteral("1 perlawanan setiap pasukan: 8 daripada 20"));
  EXPECT_EQ(lookup("ms")->schedule3_plan_progress_n(3, 20, 8),
            QStringLiteral("3 perlawanan setiap pasukan: 8 daripada 20"));
  // Integers without digit grouping; any value by its text form.
  EXPECT_EQ(lookup("en")->itemsSelected(12345), QStringLiteral("Selected 12345 items"));
  EXPECT_EQ(lookup("ru")->loadingProgress(QVariant(42)), QStringLiteral("Идет загрузка : 42%"));
  EXPECT_EQ(lookup("th")->loadingProgress(QVariant(QStringLiteral("7.5"))),
            QString::fromUtf8("กำลังโหลด:7.5-"));
  EXPECT_EQ(lookup("th")->broadcast_field_badge(QStringLiteral("2")), QStringLiteral("Field 2"));
}

TEST(PlainEntries, LanguageRules) {
  struct Case {
    const char* locale;
    std::function<QString(const AppLocalizations&)> entry;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"th", &AppLocalizations::totalGoals, "Goals"},
      {"th", &AppLocalizations::retry, "Retry"},
      {"ms", &AppLocalizations::fouls, "Fouls"},
      {"en", &AppLocalizations::group, "Group"},
      {"en", &AppLocalizations::groups, "Groups"},
      {"en", &AppLocalizations::to_group, "Group"},
      {"ru", &AppLocalizations::group, "Группа"},
      {"ru", &AppLocalizations::groups, "Группы"},
      {"ru", &AppLocalizations::to_group, "Сгруппировать"},
      {"th", &AppLocalizations::players, "ผู้เล่น"},
      {"th", &AppLocalizations::totalPlayers, "Players"},
      {"ru", &AppLocalizations::timeFormat, "чч.мм"},
      {"th", &AppLocalizations::timeFormat, "HH: MM"},
      {"ms", &AppLocalizations::match_date_time_format, "dd.MM.yyyy 'pada' HH:mm"},
      {"ms", &AppLocalizations::gresults_short_pts, "Mata"},
      {"th", &AppLocalizations::gresults_short_mp, "ส.ส."},
      {"en", &AppLocalizations::exchange_no_year_suffix, "-no year"},
      {"en", &AppLocalizations::exchange_tournament_setting_names_swapped_enabled,
       "The exchange_tournament setting \"Players' first and last names are swapped\" is "
       "enabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.expected);
    EXPECT_EQ(c.entry(*lookup(c.locale)), QString::fromUtf8(c.expected));
  }
  for (const char* locale : {"en", "ms", "ru"}) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(lookup(locale)->players(), lookup(locale)->totalPlayers());
  }
}

}  // namespace
