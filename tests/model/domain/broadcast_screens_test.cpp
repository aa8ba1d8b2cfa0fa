#include "tests/model/generated/registered_model.h"

#include "model/screen_item.h"
#include "model/you_tube_api_token.h"
#include "model/you_tube_live_broadcast_item.h"

namespace {

class BroadcastScreens : public modeltest::RegisteredModel {};

TEST_F(BroadcastScreens, LayerLinkTexts) {
  const struct {
    const char* apiHost;
    const char* language;
    const char* origin;
    const char* link;
  } cases[] = {
      {"data.stage.example.org", "EN ", "",
       "https://app.stage.example.org/streaming_service?screen=K7&lang=en"},
      {"data.zelvaro.com", "eng", "", "https://app.zelvaro.app/streaming_service?screen=K7"},
      {"other.host", "", "", "https://app.zelvaro.app/streaming_service?screen=K7"},
      {"", "ru", "https://test.zelvaro.com//",
       "https://test.zelvaro.com/streaming_service?screen=K7&lang=ru"},
      {"", "", "https://beta.zelvaro.com", "https://app.zelvaro.app/streaming_service?screen=K7"},
      {"", "", "https://app2.zelvaro.com", "https://app2.zelvaro.app/streaming_service?screen=K7"},
      {"", "", "https://zelvaro.com", "https://app.zelvaro.app/streaming_service?screen=K7"},
      {"", "", "https://event.zelvaro.app/", "https://app.zelvaro.app/streaming_service?screen=K7"},
      {"", "", "http://localhost:8080", "http://localhost:8080/streaming_service?screen=K7"},
      {"data.zelvaro.app", "th", "ftp://x",
       "https://app.zelvaro.app/streaming_service?screen=K7&lang=th"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::ScreenItem::linkForScreenCode("K7", c.apiHost, c.language, c.origin),
              QString::fromUtf8(c.link))
        << c.apiHost << " | " << c.origin;
  }
  model::ScreenItem screen;
  screen.setScreenId("Z1");
  EXPECT_EQ(screen.link("data.zelvaro.app", "ms"),
            QStringLiteral("https://app.zelvaro.app/streaming_service?screen=Z1&lang=ms"));
  EXPECT_EQ(screen.link(), QStringLiteral("https://app.zelvaro.app/streaming_service?screen=Z1"));
  model::ScreenLinkSettings settings;
  settings.currentApiHost = [] { return QStringLiteral("data.beta.example.net"); };
  settings.currentLanguageCode = [] { return QStringLiteral("th"); };
  model::setScreenLinkSettings(settings);
  EXPECT_EQ(screen.link(),
            QStringLiteral("https://app.beta.example.net/streaming_service?screen=Z1&lang=th"));
  model::setScreenLinkSettings({});
}

TEST_F(BroadcastScreens, CardStateTitleAndTone) {
  const struct {
    bool pulse, active;
    const char* object;
    model::ScreenCardState state;
    model::ScreenChipTone tone;
  } cases[] = {
      {true, true, "m1.MatchItem", {true, true}, model::ScreenChipTone::ok},
      {false, true, "m1.MatchItem", {true, false}, model::ScreenChipTone::waiting},
      {true,
       false,
       "00000000-0000-0000-0000-000000000000.MatchItem",
       {false, false},
       model::ScreenChipTone::muted},
      {true, true, " ", {false, true}, model::ScreenChipTone::ok},
  };
  for (const auto& c : cases) {
    const auto state = model::screenCardState(c.pulse, c.active, c.object);
    EXPECT_EQ(state, c.state) << state.toString().toStdString();
    EXPECT_EQ(model::screenOnAirTone(state), c.tone);
  }
  EXPECT_EQ(model::screenLayerChip({true, false}),
            (model::ScreenChip{"Layer attached", model::ScreenChipTone::ok}));
  EXPECT_EQ(model::screenLayerChip({false, true}),
            (model::ScreenChip{"Layer not attached", model::ScreenChipTone::muted}));
  EXPECT_EQ(model::screenOnAirChip({true, false}),
            (model::ScreenChip{"Screen offline", model::ScreenChipTone::waiting}));
  EXPECT_EQ(model::screenOnAirChip({true, true}),
            (model::ScreenChip{"Screen online", model::ScreenChipTone::ok}));
  EXPECT_EQ(model::ScreenCardState({true, false}).toString(),
            QStringLiteral("ScreenCardState(isAttached: true, isOnAir: false)"));
  EXPECT_EQ(model::screenTitleLine(" B ", " A ", "Main"), QStringLiteral("Main ---> A - B"));
  EXPECT_EQ(model::screenTitleLine("B", "  ", "Main"), QStringLiteral("Main"));
}

TEST_F(BroadcastScreens, FieldBadge) {
  const QString english = QStringLiteral("Field %1");
  const QString russian = QStringLiteral("Поле %1");
  const struct {
    QString name, format, badge;
  } cases[] = {
      {" 3 ", english, "Field 3"},
      {"Поле 2", english, "Поле 2"},
      {"Полевое", russian, "Поле Полевое"},
      {"field", english, "field"},
      {"Fields", english, "Field Fields"},
      {"Padang 1", QStringLiteral("Padang %1"), "Padang 1"},
      {"  ", english, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::broadcastFieldBadge(c.name, c.format), c.badge) << c.name.toStdString();
  }
}

TEST_F(BroadcastScreens, StreamTargetAndPlatformToken) {
  const struct {
    const char* url;
    const char* key;
    std::optional<std::pair<QString, QString>> target;
  } cases[] = {
      {" rtmp://ingest.example/live ", " k1 ",
       std::pair(QString("k1"), QString("rtmp://ingest.example/live"))},
      {"rtmp://ingest.example/live", "", std::nullopt},
      {"https://www.youtube.com/live?cid=abc", "",
       std::pair(QString("abc"), QString(model::YouTubeLiveBroadcastItem::kIngestAddress))},
      {"https://youtube.com/x?file=/f9", "",
       std::pair(QString("f9"), QString(model::YouTubeLiveBroadcastItem::kIngestAddress))},
      {"https://youtube.com/x", "own",
       std::pair(QString("own"), QString(model::YouTubeLiveBroadcastItem::kIngestAddress))},
      {"https://other.example/x?cid=abc", "", std::nullopt},
  };
  for (const auto& c : cases) {
    model::YouTubeLiveBroadcastItem item;
    item.setStreamUrl(c.url);
    item.setStreamKey(c.key);
    EXPECT_EQ(item.normalizedRtmpTarget(), c.target) << c.url;
  }
  EXPECT_TRUE(model::YouTubeLiveBroadcastItem().isFieldRequired("streamKey"));
  EXPECT_FALSE(model::YouTubeLiveBroadcastItem().isFieldRequired("name"));

  model::YouTubeAPIToken token;
  token.fromJson({{"id", "t1"}, {"access_token", "platform-token"}});
  EXPECT_EQ(token.accessToken(), QStringLiteral("platform-token"));
  token.fromJson({{"id", "t1"}, {"accessToken", "ours"}, {"access_token", "theirs"}});
  EXPECT_EQ(token.accessToken(), QStringLiteral("ours"));
}

}  // namespace
