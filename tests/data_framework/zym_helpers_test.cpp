#include "record_fixture.h"

#include "data_framework/records/guid.h"
#include "data_framework/records/zym_date_format.h"
#include "data_framework/records/zym_date_helper.h"
#include "data_framework/records/zym_round_to_double.h"
#include "data_framework/records/zym_validate_result.h"

#include <QRegularExpression>

namespace recordtest {
namespace {

using datetime::DateTime;
using zym::ZymDateHelper;
using zym::ZymFieldUsage;

class HelpersTest : public RecordTest {};

TEST_F(HelpersTest, EmptyDatesEndOneDayAfterTheMinimalDate) {
  EXPECT_EQ(ZymDateHelper::minDate(), DateTime::utc(1754, 1, 1));
  struct Case {
    DateTime date;
    bool empty;
  };
  for (const Case& c :
       {Case{DateTime::utc(1754, 1, 2), true},
        Case{DateTime::utc(1754, 1, 2).addMicroseconds(1), false},
        Case{DateTime::local(1754, 1, 2, 3), true},  // the same instant
        Case{DateTime::local(1, 1, 1), true}, Case{DateTime::utc(2024, 1, 1), false}}) {
    EXPECT_EQ(ZymDateHelper::isEmptyDate(c.date), c.empty) << c.date.toIsoStdString();
  }
  EXPECT_EQ(ZymDateHelper::clampToMinDate(DateTime::utc(1700, 5, 5)), ZymDateHelper::minDate());
  EXPECT_EQ(ZymDateHelper::clampToMinDate(DateTime::utc(2024, 5, 5)), DateTime::utc(2024, 5, 5));
  EXPECT_EQ(ZymDateHelper::timeToDuration(DateTime::local(2024, 3, 7, 1, 30)).count(),
            5'400'000'000LL);
}

TEST_F(HelpersTest, DateFormatting) {
  EXPECT_EQ(zym::ZymDateFormat::dateFormat(ZymDateHelper::minDate(), "ru"), "");
  EXPECT_EQ(zym::ZymDateFormat::dateFormat(DateTime::local(2024, 3, 7), "ru"), "07.03.24");
  EXPECT_EQ(
      zym::ZymDateFormat::dateFormat(DateTime::local(2024, 3, 7, 9, 5), "en", "yyyy-MM-dd HH:mm"),
      "2024-03-07 09:05");
}

TEST_F(HelpersTest, TimeAgo) {
  const DateTime now = DateTime::utc(2024, 3, 7, 12);
  struct Case {
    std::int64_t secondsAgo;
    const char* locale;
    bool shortForm;
    bool allowFromNow;
    const char* text;
  };
  const Case cases[] = {
      {10, "en", false, false, "a moment ago"},
      {300, "en", false, false, "5 minutes ago"},
      {3 * 3600, "en", false, false, "3 hours ago"},
      {-3 * 3600, "en", false, true, "3 hours from now"},
      {-3 * 3600, "en", false, false, "a moment ago"},
      {300, "en", true, false, "5 min"},
      {300, "ru", false, false, "5 минут назад"},
      {2 * 86400, "ru", false, false, "2 дня назад"},
      {21 * 60, "ru", false, false, "21 минуту назад"},
      {-2 * 3600, "ru", false, true, "через 2 часа"},
  };
  for (const Case& c : cases) {
    zym::ZymTimeAgoOptions options;
    options.locale = c.locale;
    options.shortForm = c.shortForm;
    options.allowFromNow = c.allowFromNow;
    options.clock = now;
    EXPECT_EQ(zym::ZymDateFormat::timeAgo(now.addSeconds(-c.secondsAgo), options),
              QString::fromUtf8(c.text))
        << c.secondsAgo << " " << c.locale;
  }
}

TEST_F(HelpersTest, RoundingHalfAwayFromZero) {
  struct Case {
    double x;
    int places;
    double expected;
  };
  for (const Case& c :
       {Case{2.5, 0, 3.0}, Case{-2.5, 0, -3.0}, Case{0.125, 2, 0.13}, Case{1.005, 2, 1.0},
        Case{1234.0, -2, 1200.0}, Case{55.123456789, 8, 55.12345679}, Case{-0.0, 2, -0.0}}) {
    EXPECT_EQ(zym::zymRoundToDouble(c.x, c.places), c.expected) << c.x << " " << c.places;
  }
}

TEST_F(HelpersTest, NewGuidsAreVersionFourTexts) {
  const QRegularExpression shape(
      "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  const QString a = zym::Guid::newGuid();
  EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
  EXPECT_NE(a, zym::Guid::newGuid());
}

TEST_F(HelpersTest, ValidationMessageText) {
  zym::ZymValidateResult result;
  EXPECT_EQ(result.errorMessageWithFields(), "Обнаружены следующие ошибки:");
  result.addMessage("a", "first");
  result.addMessage("b", "second");
  EXPECT_EQ(result.errorMessageWithFields(), "Обнаружены следующие ошибки:\nfirst\nsecond");
}

TEST_F(HelpersTest, RequestLogKeepsTwelveEntries) {
  for (int i = 0; i < 14; ++i) {
    ZymFieldUsage::noteRequest("Team", QStringLiteral("https://host/Api/Team%1?x=1").arg(i),
                               QStringList{"cityId"});
  }
  QStringList log = ZymFieldUsage::recentRequests();
  ASSERT_EQ(log.size(), 12);
  EXPECT_EQ(log.first(), "Team /Api/Team2 [ref: cityId]");
  ZymFieldUsage::noteRequest("Team", "https://host/Api/Team5", QStringList{"cityId"});
  log = ZymFieldUsage::recentRequests();
  EXPECT_EQ(log.size(), 12);
  EXPECT_EQ(log.last(), "Team /Api/Team5 [ref: cityId]");
  EXPECT_EQ(log.count("Team /Api/Team5 [ref: cityId]"), 1);
  ZymFieldUsage::noteRequest("City", "not a url at all", std::nullopt);
  EXPECT_EQ(ZymFieldUsage::recentRequests().last(), "City not a url at all [ref: —]");
}

TEST_F(HelpersTest, LongReferenceListsAreShortened) {
  QStringList paths;
  for (int i = 0; i < 1000; ++i) paths << QStringLiteral("playerId.photoId.path%1").arg(i);
  const QString text = ZymFieldUsage::shortenReferences(paths);
  const qsizetype cut = text.indexOf(QStringLiteral(",…+"));
  ASSERT_GT(cut, 0);
  EXPECT_LE(cut, 800);
  const int kept = static_cast<int>(text.left(cut).split(',').size());
  EXPECT_EQ(text.mid(cut), QStringLiteral(",…+%1").arg(1000 - kept));

  const QString longFirst(900, QLatin1Char('a'));
  EXPECT_EQ(ZymFieldUsage::shortenReferences(QStringList{longFirst, "b"}), longFirst + ",…+1");
  EXPECT_EQ(ZymFieldUsage::shortenReferences(QStringList{}), "—");
}

TEST_F(HelpersTest, AsyncReferentFetchesAreReportedOnlyDuringABuild) {
  QStringList reports;
  ZymFieldUsage::onAsyncReferentDuringBuild() = [&](const QString& type, const QString& field,
                                                    const QString& phase) {
    reports << type + "." + field + "@" + phase;
  };
  ZymFieldUsage::reportAsyncReferentDuringBuild("Team", "cityId");
  EXPECT_TRUE(reports.isEmpty());
  ZymFieldUsage::framePhaseProbe() = [] { return std::optional<QString>("persistentCallbacks"); };
  ZymFieldUsage::reportAsyncReferentDuringBuild("Team", "cityId");
  ZymFieldUsage::reportAsyncReferentDuringBuild("Team", "cityId");
  EXPECT_EQ(reports, QStringList{"Team.cityId@persistentCallbacks"});
}

TEST_F(HelpersTest, EmptyFieldHookMayUnsetItselfWhileItRuns) {
  int calls = 0;
  ZymFieldUsage::onEmptyFieldAccess() = [&](const QString&, const QString&,
                                            const zym::ZymDataItem*) {
    ++calls;
    ZymFieldUsage::onEmptyFieldAccess() = nullptr;
  };
  ZymFieldUsage::reportMissingReferent("Team", "cityId");
  ZymFieldUsage::reportMissingReferent("Team", "sponsorId");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace recordtest
