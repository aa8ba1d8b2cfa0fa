// A sample of the named server functions of every domain against the local back-end: what
// goes out (path, "Parameters", attempts) and what comes back (records, plain values).

#include "backend/local_backend.h"
#include "backend/server_functions_api.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_provider_timings.h"
#include "data_framework/transport/zym_retry.h"
#include "model/coords_item.h"
#include "model/data_controller/data_controller_generated.h"
#include "model/enums/enum_registration.h"
#include "model/gallery_item.h"
#include "model/generated/register_all_record_types.h"
#include "model/match_event.h"
#include "model/match_item.h"
#include "model/player_item.h"
#include "model/sber_pending_payment.h"
#include "model/social_feed.h"
#include "model/tournament.h"
#include "model/tournament_application.h"
#include "model/tournament_result.h"
#include "model/user_item.h"
#include "tests/model/generated/served_model.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;

class ServerFunctions : public modeltest::ServedModel {
 protected:
  void SetUp() override {
    ServedModel::SetUp();
    zym::ZymRetryClock::install(testsupport::noWait, [] { return 0.5; });
    controller.setProvider(provider);
  }

  // The body of the only (or last) request to the path.
  json lastBody(const QString& path) {
    const auto sent = server.requestsTo(path);
    if (sent.empty()) return nullptr;
    return sent.back().json();
  }
  json parameters(const QString& path) { return lastBody(path).value("Parameters", json()); }
  int calls(const QString& path) { return static_cast<int>(server.requestsTo(path).size()); }

  model::DataControllerGenerated controller;
};

// ---- Sign-in, accounts and access ---------------------------------------------------------

TEST_F(ServerFunctions, RightsOfAnObjectComeBackAsIntegers) {
  server.serverFunctions().setRights(QStringLiteral("m1.MatchItem"), {1, 3});
  auto match = std::make_shared<model::MatchItem>();
  match->setId(QStringLiteral("m1"));
  const auto rights =
      testsupport::runTask(controller.getRights(match->id() + "." + match->typeName()));
  EXPECT_EQ(rights, (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(parameters("/Api/GetRights"), (json{{"objectId", "m1.MatchItem"}}));
  const json body = lastBody("/Api/GetRights");
  EXPECT_EQ(body.value("ShowDeletedObjects", json()), "false");
  EXPECT_FALSE(body.contains("ReadReferences"));
}

TEST_F(ServerFunctions, TheAgreementIsCheckedWithUpTo100Attempts) {
  server.failTimes("/Api/CheckEULASign", 99, backend::BackendReply::error(503, "starting"));
  provider->setToken(QStringLiteral("tok"));
  EXPECT_EQ(testsupport::runTask(controller.checkEULASign(), std::chrono::seconds(30)),
            std::vector<bool>{false});
  EXPECT_EQ(calls("/Api/CheckEULASign"), 100);
  (void)testsupport::runTask(controller.signEULA());
  EXPECT_EQ(testsupport::runTask(controller.checkEULASign()), std::vector<bool>{true});
  EXPECT_EQ(parameters("/Api/SignEULA"), json::object());
}

TEST_F(ServerFunctions, AUserByEmailOrANewEmptyOne) {
  server.putRecord("UserItem", {{"id", "u-7"}, {"email", "coach@club.test"}, {"firstName", "Ann"}});
  const auto found = testsupport::runTask(controller.getUserByEmail("coach@club.test"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id(), QStringLiteral("u-7"));
  EXPECT_EQ(found->firstName(), QStringLiteral("Ann"));
  const json body = lastBody("/Api/GetUserByEmail");
  EXPECT_EQ(body.value("Count", json()), "1");
  EXPECT_TRUE(body.contains("ReadReferences"));

  const auto none = testsupport::runTask(controller.getUserByEmail("nobody@club.test"));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->isEmpty());
  EXPECT_EQ(testsupport::runTask(controller.checkEmailAlreadyTaken("coach@club.test")),
            std::vector<bool>{true});
}

TEST_F(ServerFunctions, AnAccessRequestAnswerWithAndWithoutFilter) {
  (void)testsupport::runTask(controller.respondToAccessRequest("r1", false));
  EXPECT_EQ(parameters("/Api/RespondToAccessRequest"),
            (json{{"accessRequestId", "r1"}, {"accept", "false"}}));

  zym::ZymDataRequestParams filter;
  filter.setParams(json{{"accept", "stale"}, {"origin", "push"}});
  (void)testsupport::runTask(controller.respondToAccessRequest("r2", true, filter));
  EXPECT_EQ(parameters("/Api/RespondToAccessRequest"),
            (json{{"accept", "true"}, {"origin", "push"}, {"accessRequestId", "r2"}}));
}

// A function that changes something is not asked again after the server may have done it.
TEST_F(ServerFunctions, OneShotFunctionsAreNotRepeatedAfterATimeOutOrARefusal) {
  zym::ZymProviderTimings timings = provider->timings();
  timings.defaultReceiveTimeout = std::chrono::milliseconds(200);
  provider->setTimings(timings);

  server.neverAnswer("/Api/MergeObjects", 1);
  EXPECT_THROW((void)testsupport::runTask(controller.mergeObjects({"merge-doc-1"})),
               zym::ZymApiException);
  EXPECT_EQ(calls("/Api/MergeObjects"), 1);

  server.failTimes("/Api/ActivateAccessLink", 1, backend::BackendReply::error(503, "busy"));
  EXPECT_THROW((void)testsupport::runTask(controller.activateAccessLink("link-1")),
               zym::ZymApiException);
  EXPECT_EQ(calls("/Api/ActivateAccessLink"), 1);
  EXPECT_EQ(server.serverFunctions().performed("ActivateAccessLink"), 0);

  server.neverAnswer("/Api/CancelPayment", 1);
  EXPECT_THROW((void)testsupport::runTask(controller.cancelPayment("order-1", 10.0)),
               zym::ZymApiException);
  EXPECT_EQ(calls("/Api/CancelPayment"), 1);

  // A repeatable function goes on after the same time-out.
  server.neverAnswer("/Api/GetNewScreenId", 1);
  EXPECT_EQ(testsupport::runTask(controller.getNewScreenId()).size(), 1u);
  EXPECT_EQ(calls("/Api/GetNewScreenId"), 2);
  server.releaseHeld();
}

// ---- Tournaments, teams and players --------------------------------------------------------

TEST_F(ServerFunctions, PreviousTournamentsSendNumberAsText) {
  server.putRecord("Tournament", {{"id", "t3"}, {"name", "2025"}, {"previousTournamentId", "t2"}});
  server.putRecord("Tournament", {{"id", "t2"}, {"name", "2024"}, {"previousTournamentId", "t1"}});
  server.putRecord("Tournament", {{"id", "t1"}, {"name", "2023"}});
  const auto previous = testsupport::runTask(controller.getPreviousTournaments("t3"));
  ASSERT_EQ(previous.size(), 2u);
  EXPECT_EQ(previous[0]->name(), QStringLiteral("2024"));
  EXPECT_EQ(previous[1]->name(), QStringLiteral("2023"));
  EXPECT_EQ(parameters("/Api/GetPreviousTournaments"),
            (json{{"tournamentId", "t3"}, {"number", "4"}}));
}

TEST_F(ServerFunctions, TeamPositionsWithTheCallersFilter) {
  server.putRecord("TournamentResult",
                   {{"id", "r1"}, {"teamId", "team-1"}, {"numberOf1stPlaces", 2}});
  zym::ZymDataRequestParams filter;
  filter.setParams(json{{"season", "2025"}});
  filter.setReferenceList(QStringList{});
  const auto result =
      testsupport::runTask(controller.getTotalTeamPositionsInTournaments("team-1", filter));
  EXPECT_EQ(result->numberOf1stPlaces(), 2);
  EXPECT_EQ(parameters("/Api/GetTotalTeamPositionsInTournaments"),
            (json{{"season", "2025"}, {"teamId", "team-1"}}));
  const auto empty = testsupport::runTask(controller.getTotalTeamPositionsInTournaments("team-2"));
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_EQ(parameters("/Api/GetTotalTeamPositionsInTournaments"), (json{{"teamId", "team-2"}}));
}

TEST_F(ServerFunctions, MassDeleteSendsTheIdsAsAList) {
  server.putRecord("PlayerItem", {{"id", "p1"}, {"lastName", "One"}});
  server.putRecord("PlayerItem", {{"id", "p2"}, {"lastName", "Two"}});
  (void)testsupport::runTask(controller.massDeletePlayers({"p1", "p2"}));
  EXPECT_EQ(parameters("/Api/MassDeletePlayers"), (json{{"playerIds", json::array({"p1", "p2"})}}));
  EXPECT_EQ(server.record("PlayerItem", "p1")->value("docState", 0), 2);
}

// ---- Matches, protocols and statistics -----------------------------------------------------

TEST_F(ServerFunctions, SeriesSendTheirKindAsANumber) {
  server.putRecord("MatchItem", {{"id", "m1"}, {"teamHomeId", "team-1"}});
  server.putRecord("MatchItem", {{"id", "m2"}, {"teamAwayId", "team-1"}});
  server.putRecord("MatchItem", {{"id", "m3"}, {"teamAwayId", "team-9"}});
  zym::ZymDataRequestParams filter;
  filter.setReferenceList(QStringList{});
  const auto matches = testsupport::runTask(controller.getMatchesInMaxSeries("team-1", 2, filter));
  EXPECT_EQ(matches.size(), 2u);
  EXPECT_EQ(parameters("/Api/GetMatchesInMaxSeries"),
            (json{{"ownerId", "team-1"}, {"seriesType", 2}}));
  // The caller's object keeps the merged map.
  EXPECT_EQ(filter.params()->value("seriesType", json()), 2);
}

TEST_F(ServerFunctions, MovingAMatchReportsARefusalInsideTheAnswer) {
  server.putRecord("MatchItem", {{"id", "m1"}, {"tournamentStageId", "s1"}});
  EXPECT_TRUE(
      testsupport::runTask(controller.moveMatchToAnotherTournamentStage("m1", "s2", "g2")).empty());
  EXPECT_EQ(parameters("/Api/MoveMatchToAnotherTournamentStage"), (json{{"matchId", "m1"},
                                                                        {"tournamentStageId", "s2"},
                                                                        {"tournamentGroupId", "g2"},
                                                                        {"moveTeamHome", "true"},
                                                                        {"moveTeamAway", "true"}}));
  EXPECT_EQ(server.record("MatchItem", "m1")->value("tournamentStageId", ""), "s2");
  const auto refused =
      testsupport::runTask(controller.moveMatchToAnotherTournamentStage("m9", "s2", "g2"));
  EXPECT_EQ(refused, QStringList{QStringLiteral("Match not found")});
}

TEST_F(ServerFunctions, FixedReferencesApplyOnlyWithoutTheCallersList) {
  (void)testsupport::runTask(
      controller.getPlayerTournamentApplications("p1", datetime::DateTime::utc(1800, 1, 1)));
  EXPECT_EQ(lastBody("/Api/GetPlayerTournamentApplications").value("ReadReferences", json()),
            json::array({"tournamentId", "tournamentTeamId", "players", "coaches"}));
  EXPECT_EQ(parameters("/Api/GetPlayerTournamentApplications").value("dateEnd", json()),
            "1800-01-01T00:00:00.000Z");

  zym::ZymDataRequestParams own;
  own.setReferenceList(QStringList{"teamHomeId.photoId", "tournamentStageId"});
  (void)testsupport::runTask(controller.getMatches1("team-1", "", {"goals"}, own));
  EXPECT_EQ(lastBody("/Api/GetMatches1").value("ReadReferences", json()),
            json::array({"teamHomeId.photoId", "tournamentStageId"}));
  EXPECT_EQ(parameters("/Api/GetMatches1"), (json{{"playerOrTeamId", "team-1"},
                                                  {"playerOrTeamId1", ""},
                                                  {"stadiumId", ""},
                                                  {"statsTypes", json::array({"goals"})}}));
  zym::ZymDataRequestParams none;
  (void)testsupport::runTask(controller.getMatches1("team-1", "s1", {}, none));
  EXPECT_EQ(lastBody("/Api/GetMatches1").value("ReadReferences", json()),
            json::array({"teamHomeId.photoId", "teamAwayId.photoId", "tournamentTeamHomeId",
                         "tournamentTeamAwayId", "tournamentStageId"}));
}

TEST_F(ServerFunctions, OptionalPositionalParametersAreMergedWhenGiven) {
  // Not performed here: the answer holds no record, so a new empty one comes back.
  EXPECT_TRUE(
      testsupport::runTask(controller.youTubeMatchLiveBroadcastInsert("Final", "m1"))->isEmpty());
  EXPECT_EQ(parameters("/Api/YouTubeMatchLiveBroadcastInsert"),
            (json{{"title", "Final"}, {"description", ""}, {"matchId", "m1"}}));
  zym::ZymDataRequestParams given;
  given.setParams(json{{"privacy", "unlisted"}});
  (void)testsupport::runTask(controller.youTubeMatchLiveBroadcastInsert("Final", "m1", given));
  EXPECT_EQ(
      parameters("/Api/YouTubeMatchLiveBroadcastInsert"),
      (json{{"privacy", "unlisted"}, {"title", "Final"}, {"description", ""}, {"matchId", "m1"}}));
  EXPECT_EQ(calls("/Api/YouTubeMatchLiveBroadcastInsert"), 2);
}

TEST_F(ServerFunctions, ProtocolTextBecomesUnsavedEvents) {
  const auto events = testsupport::runTask(
      controller.convertTextToMatchEventsGPT("m1", "12 goal Smith\nno minute\n45 goal Jones"));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]->minute(), 12);
  EXPECT_EQ(events[1]->minute(), 45);
  EXPECT_EQ(events[1]->matchId(), QStringLiteral("m1"));
}

// ---- Broadcast screens, banners and streaming platforms ----------------------------------------

TEST_F(ServerFunctions, ScreenIdsAndTheCallersRegistrationEntries) {
  const auto fresh = testsupport::runTask(controller.getNewScreenId());
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_FALSE(fresh[0].isEmpty());

  zym::ZymDataRequestParams registration;
  registration.setParams(json{{"screenName", "Field 1"}});
  const auto session = testsupport::runTask(controller.getSSESessionId("", registration));
  ASSERT_EQ(session.size(), 1u);
  EXPECT_FALSE(session[0].isEmpty());
  EXPECT_EQ(parameters("/Api/GetSSESessionId"), (json{{"screenName", "Field 1"}, {"id", ""}}));
}

TEST_F(ServerFunctions, PublishingDraftsCountsThem) {
  EXPECT_TRUE(testsupport::runTask(controller.unsetPreliminaryMatches("org-1")).empty());
  server.putRecord("Tournament", {{"id", "t1"}, {"organizerId", "org-1"}});
  server.putRecord("MatchItem", {{"id", "m1"}, {"tournamentId", "t1"}, {"isPreliminary", true}});
  server.putRecord("MatchItem", {{"id", "m2"}, {"tournamentId", "t1"}, {"isPreliminary", true}});
  EXPECT_EQ(testsupport::runTask(controller.unsetPreliminaryMatches("org-1")),
            std::vector<std::int64_t>{2});
}

// ---- News, social feed, images and notifications -------------------------------------------

TEST_F(ServerFunctions, VideoFeedPagesAreSentAsText) {
  for (int i = 0; i < 25; ++i) {
    server.putRecord("SocialFeed", {{"id", QStringLiteral("f%1").arg(i).toStdString()}});
  }
  zym::ZymDataRequestParams filter;
  filter.setReferenceList(QStringList{});
  const auto page = testsupport::runTask(controller.getSocialVideoFeed(2, filter));
  EXPECT_EQ(page.size(), 5u);
  EXPECT_EQ(parameters("/Api/GetSocialVideoFeed"), (json{{"filterStr", "all"}, {"page", "2"}}));
}

TEST_F(ServerFunctions, MarkingNotificationsSendsTheCallersCondition) {
  zym::ZymDataRequestParams filter;
  filter.compare().add(QStringLiteral("id"), QStringLiteral("n1"));
  EXPECT_EQ(testsupport::runTask(controller.markAllNotificationsAsRead(filter)),
            std::vector<bool>{true});
  const json body = lastBody("/Api/MarkAllNotificationsAsRead");
  EXPECT_TRUE(body.contains("Compare"));
  EXPECT_EQ(body.value("Parameters", json()), json::object());
}

// ---- Payments, location, live channel ------------------------------------------------------

TEST_F(ServerFunctions, CoordinatesAreSentAsShortestText) {
  const auto place = testsupport::runTask(controller.getGeocoding(55.0, 37.62));
  EXPECT_EQ(parameters("/Api/GetGeocoding"), (json{{"latitude", "55.0"}, {"longitude", "37.62"}}));
  EXPECT_EQ(place->countryCode(), QStringLiteral("LC"));
  EXPECT_DOUBLE_EQ(place->latitude(), 55.0);
}

TEST_F(ServerFunctions, TheLiveChannelAddressIsAskedUpTo10Times) {
  server.serverFunctions().setWebSocketEndpoint("wss://live.test/ws");
  server.failTimes("/Api/GetWebSocketEndpoint", 9, backend::BackendReply::error(502, "gateway"));
  EXPECT_EQ(testsupport::runTask(controller.getWebSocketEndpoint()),
            QStringList{QStringLiteral("wss://live.test/ws")});
  EXPECT_EQ(calls("/Api/GetWebSocketEndpoint"), 10);
  server.clearRequestLog();
  server.failTimes("/Api/GetWebSocketEndpoint", 10, backend::BackendReply::error(502, "gateway"));
  EXPECT_THROW((void)testsupport::runTask(controller.getWebSocketEndpoint()), zym::ZymApiException);
  EXPECT_EQ(calls("/Api/GetWebSocketEndpoint"), 10);
}

TEST_F(ServerFunctions, CancellingAPaymentSendsTheSumAsText) {
  const auto payment = testsupport::runTask(controller.cancelPayment("order-7", 1500.0));
  EXPECT_EQ(parameters("/Api/CancelPayment"), (json{{"orderId", "order-7"}, {"sum", "1500.0"}}));
  EXPECT_EQ(payment->orderId(), QStringLiteral("order-7"));
  EXPECT_EQ(testsupport::runTask(controller.ip2Location()), QStringList{QStringLiteral("-")});
}

}  // namespace
