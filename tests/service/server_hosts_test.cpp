#include <gtest/gtest.h>

#include <string>

#include "tests/service/service_fixture.h"
#include "tests/support/event_loop.h"

namespace {

using namespace std::chrono_literals;
using service::ServerEntryPoint;
using service::ServerHosts;
using servicetest::entry;

nlohmann::ordered_json parse(const char* text) { return nlohmann::ordered_json::parse(text); }

using ServerHostsTest = servicetest::ServiceTest;

TEST_F(ServerHostsTest, EntryReadingDropsWhatIsNotAPlainServiceHost) {
  struct Case {
    const char* json;
    bool valid;
  };
  for (const Case& c : {
           Case{R"({"url": "https://a.zelvaro.app"})", true},
           Case{R"({"url": " https://a.zelvaro.app// "})", true},
           Case{R"({"url": "http://a.zelvaro.app"})", false},
           Case{R"({"url": "https://a.zelvaro.app:8443"})", false},
           Case{R"({"url": "https://a.zelvaro.app/api"})", false},
           Case{R"({"url": "https://a.zelvaro.app?x=1"})", false},
           Case{R"({"url": "https://a.zelvaro.app#top"})", false},
           Case{R"({"url": "https://user@a.zelvaro.app"})", false},
           Case{R"({"url": "https://test.zelvaro.app"})", false},
           Case{R"({"url": "https://a.example.org"})", false},
           Case{R"({"url": 7})", false},
           Case{R"(["https://a.zelvaro.app"])", false},
       }) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ServerEntryPoint::fromJson(parse(c.json)).has_value(), c.valid);
  }
  const auto e =
      ServerEntryPoint::fromJson(parse(R"({"url": "https://a.zelvaro.app/", "priority": "7",
      "region": "  RU ", "sni": "true", "reserve": true})"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->url, QStringLiteral("https://a.zelvaro.app"));
  EXPECT_EQ(e->priority, 7);
  EXPECT_EQ(e->region, QStringLiteral("ru"));
  EXPECT_EQ(e->gateway, QStringLiteral("a.zelvaro.app"));
  EXPECT_FALSE(e->sni);
  EXPECT_TRUE(e->reserve);
  EXPECT_EQ(
      ServerEntryPoint::fromJson(parse(R"({"url": "https://a.zelvaro.app", "priority": 7.9})"))
          ->priority,
      7);
  EXPECT_EQ(
      ServerEntryPoint::fromJson(parse(R"({"url": "https://a.zelvaro.app", "priority": "x"})"))
          ->priority,
      100);
}

TEST_F(ServerHostsTest, BuiltInListComesFromTheEnvironment) {
  ServerHosts::resetForTests();
  qputenv(
      "ZELVARO_SERVER_ENTRY_POINTS",
      R"([{"url": "https://own.zelvaro.app", "gateway": "10.1.1.1"}, {"url": "https://x.example.org"}])");
  const auto builtIn = ServerHosts::builtIn();
  qunsetenv("ZELVARO_SERVER_ENTRY_POINTS");
  ASSERT_EQ(builtIn.size(), 1u);
  EXPECT_EQ(builtIn[0].gateway, QStringLiteral("10.1.1.1"));
  EXPECT_EQ(ServerHosts::usable(), QStringList{QStringLiteral("https://own.zelvaro.app")});
  EXPECT_EQ(zym::ZymServerOptions::availableServers()->groupNameByAddress(
                QStringLiteral("https://own.zelvaro.app")),
            QStringLiteral("main"));
  ServerHosts::resetForTests();
  EXPECT_TRUE(ServerHosts::builtIn().empty());  // nothing of ours is compiled in
}

TEST_F(ServerHostsTest, SettingFallsBackToBuiltInAndReportsRealChangesOnly) {
  ServerHosts::setBuiltIn({entry(QStringLiteral("https://b.zelvaro.app"))});
  EXPECT_FALSE(ServerHosts::applyEntryPointsSetting(QStringLiteral("[]")));
  EXPECT_FALSE(
      ServerHosts::applyEntryPointsSetting(QStringLiteral(R"([{"url": "http://x.zelvaro.app"}])")));
  const QString two =
      QStringLiteral(R"([{"url": "https://a.zelvaro.app"}, {"url": "https://c.zelvaro.app"}])");
  const QString swapped =
      QStringLiteral(R"([{"url": "https://c.zelvaro.app"}, {"url": "https://a.zelvaro.app"}])");
  EXPECT_TRUE(ServerHosts::applyEntryPointsSetting(two));
  EXPECT_FALSE(ServerHosts::applyEntryPointsSetting(two));
  EXPECT_TRUE(ServerHosts::applyEntryPointsSetting(swapped));
  // A built-in address missing from the custom list stays known but is not usable.
  EXPECT_TRUE(ServerHosts::isMainEntry(QStringLiteral("https://b.zelvaro.app")));
  EXPECT_FALSE(ServerHosts::isUsable(QStringLiteral("https://b.zelvaro.app")));
  EXPECT_TRUE(
      zym::ZymServerOptions::availableServers()->contains(QStringLiteral("https://c.zelvaro.app")));
  EXPECT_EQ(zym::ZymServerOptions::availableServers()->groupNameByAddress(
                QStringLiteral("https://c.zelvaro.app")),
            QStringLiteral("main"));
  EXPECT_TRUE(ServerHosts::applyEntryPointsSetting(QStringLiteral("not json")));
  EXPECT_EQ(ServerHosts::entries().size(), 1u);
  // Hostile sizes and depths fall back to the built-in list without harm.
  EXPECT_FALSE(ServerHosts::applyEntryPointsSetting(QString(200000, QLatin1Char('['))));
  EXPECT_FALSE(ServerHosts::applyEntryPointsSetting(QString(300000, QLatin1Char(' ')) +
                                                    QStringLiteral("[]")));
  // A still-known address: regions other than "ru" make a regular entry unusable.
  ServerHosts::applyEntryPointsSetting(
      QStringLiteral(R"([{"url": "https://k.zelvaro.app", "region": "kz"}])"));
  EXPECT_TRUE(ServerHosts::isMainEntry(QStringLiteral("https://k.zelvaro.app")));
  EXPECT_FALSE(ServerHosts::isUsable(QStringLiteral("https://k.zelvaro.app")));
  EXPECT_TRUE(ServerHosts::usable().isEmpty());
}

TEST_F(ServerHostsTest, ReserveFilterSettings) {
  ServerHosts::setBuiltIn({entry(QStringLiteral("https://r1.zelvaro.app"), true),
                           entry(QStringLiteral("https://r2.zelvaro.net"), true),
                           entry(QStringLiteral("https://r3.zelvaro.net"), true)});
  const auto usableReserves = [] {
    QStringList list;
    for (const char* u :
         {"https://r1.zelvaro.app", "https://r2.zelvaro.net", "https://r3.zelvaro.net"})
      if (ServerHosts::isUsable(QString::fromUtf8(u))) list << QString::fromUtf8(u).mid(8, 2);
    return list.join(QLatin1Char(','));
  };
  EXPECT_EQ(usableReserves(), QStringLiteral("r1,r2,r3"));
  EXPECT_TRUE(ServerHosts::applyReserveSetting(QStringLiteral(" OFF ")));
  EXPECT_EQ(usableReserves(), QString());
  EXPECT_TRUE(ServerHosts::applyReserveSetting(QStringLiteral("on")));
  EXPECT_EQ(usableReserves(), QStringLiteral("r1,r2,r3"));
  EXPECT_FALSE(ServerHosts::applyReserveSetting(QString()));
  EXPECT_TRUE(
      ServerHosts::applyReserveSetting(QStringLiteral("r1.zelvaro.app, https://r3.zelvaro.net")));
  EXPECT_EQ(usableReserves(), QStringLiteral("r1,r3"));
  EXPECT_FALSE(ServerHosts::applyReserveSetting(QStringLiteral("r3.zelvaro.net;r1.zelvaro.app")));
}

TEST_F(ServerHostsTest, RotationOrder) {
  ServerHosts::setBuiltIn({
      entry(QStringLiteral("https://res.zelvaro.app"), true, QStringLiteral("B")),
      entry(QStringLiteral("https://same1.zelvaro.app"), false, QStringLiteral("A")),
      entry(QStringLiteral("https://base.zelvaro.app"), false, QStringLiteral("A")),
      entry(QStringLiteral("https://sni.zelvaro.app"), false, QStringLiteral("C"), 100, true),
      entry(QStringLiteral("https://other.zelvaro.app"), false, QStringLiteral("C")),
      entry(QStringLiteral("https://prio.zelvaro.app"), false, QStringLiteral("A"), 50),
  });
  EXPECT_EQ(
      ServerHosts::rotation(QStringLiteral("https://base.zelvaro.app/")),
      (QStringList{
          QStringLiteral("https://base.zelvaro.app"), QStringLiteral("https://prio.zelvaro.app"),
          QStringLiteral("https://other.zelvaro.app"), QStringLiteral("https://sni.zelvaro.app"),
          QStringLiteral("https://same1.zelvaro.app"), QStringLiteral("https://res.zelvaro.app")}));
  // A measured host ranks before unmeasured ones of equal priority.
  ServerHosts::noteRtt(QStringLiteral("https://same1.zelvaro.app"), 80ms);
  EXPECT_EQ(ServerHosts::usable().mid(0, 2),
            (QStringList{QStringLiteral("https://prio.zelvaro.app"),
                         QStringLiteral("https://same1.zelvaro.app")}));
  // An unknown base first; a known but unusable one left out.
  EXPECT_EQ(ServerHosts::rotation(QStringLiteral("http://127.0.0.1:9")).first(),
            QStringLiteral("http://127.0.0.1:9"));
  ServerHosts::applyReserveSetting(QStringLiteral("off"));
  const QStringList fromReserve = ServerHosts::rotation(QStringLiteral("https://res.zelvaro.app"));
  EXPECT_FALSE(fromReserve.contains(QStringLiteral("https://res.zelvaro.app")));
  EXPECT_EQ(fromReserve.size(), 5);
}

TEST_F(ServerHostsTest, RttSmoothingAndPersistedRace) {
  const QString a = QStringLiteral("https://a.zelvaro.app");
  const QString b = QStringLiteral("https://b.zelvaro.app");
  ServerHosts::noteRtt(a, 100ms);
  ServerHosts::noteRtt(a, 200ms);
  EXPECT_DOUBLE_EQ(*ServerHosts::rttOf(a), 130.0);
  ServerHosts::noteRtt(b, 100ms);
  ServerHosts::noteRtt(b, std::nullopt);
  EXPECT_DOUBLE_EQ(*ServerHosts::rttOf(b), 1270.0);
  ServerHosts::noteRtt(QStringLiteral("::"), 5ms);  // no host: ignored

  testsupport::runTask(ServerHosts::persistRace(a));
  const auto stored = prefs().value(ServerHosts::kRaceKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["winner"], "https://a.zelvaro.app");
  EXPECT_EQ((*stored)["rtt"]["b.zelvaro.app"], 1270);

  ServerHosts::resetForTests();
  ServerHosts::noteRtt(a, 40ms);  // measured in this process: kept
  testsupport::runTask(ServerHosts::loadPersisted());
  EXPECT_DOUBLE_EQ(*ServerHosts::rttOf(a), 40.0);
  EXPECT_DOUBLE_EQ(*ServerHosts::rttOf(b), 1270.0);
  EXPECT_EQ(ServerHosts::lastRaceWinner(), std::optional(a));
}

TEST_F(ServerHostsTest, DamagedStoredValuesAreIgnored) {
  prefs().setString(ServerHosts::kEntryPointsKey, QString(100000, QLatin1Char('{')));
  prefs().setString(ServerHosts::kReserveHostsKey, QStringLiteral("off"));
  prefs().setString(ServerHosts::kRaceKey, QStringLiteral("{\"winner\": "));
  testsupport::runTask(ServerHosts::loadPersisted());
  EXPECT_TRUE(ServerHosts::entries().empty());
  EXPECT_EQ(ServerHosts::reserveHosts(), std::optional(QSet<QString>()));
  EXPECT_FALSE(ServerHosts::lastRaceWinner());

  prefs().setValue(ServerHosts::kRaceKey,
                   {{"winner", 5}, {"rtt", {{"a.zelvaro.app", "x"}, {"b.zelvaro.app", 12}}}});
  testsupport::runTask(ServerHosts::loadPersisted());
  EXPECT_FALSE(ServerHosts::lastRaceWinner());
  EXPECT_FALSE(ServerHosts::rttOf(QStringLiteral("https://a.zelvaro.app")));
  EXPECT_DOUBLE_EQ(*ServerHosts::rttOf(QStringLiteral("https://b.zelvaro.app")), 12.0);
}

TEST_F(ServerHostsTest, UpdatesStoreTheRawSetting) {
  const QString setting = QStringLiteral(R"([{"url": "https://a.zelvaro.app"}])");
  testsupport::runTask(ServerHosts::updateEntryPointsSetting(setting));
  testsupport::runTask(ServerHosts::updateReserveSetting(std::nullopt));
  EXPECT_EQ(prefs().getString(ServerHosts::kEntryPointsKey), std::optional(setting));
  EXPECT_EQ(prefs().getString(ServerHosts::kReserveHostsKey), std::optional(QString()));
  ServerHosts::resetForTests();
  testsupport::runTask(ServerHosts::loadPersisted());
  EXPECT_TRUE(ServerHosts::isUsable(QStringLiteral("https://a.zelvaro.app")));
}

}  // namespace
