#include "model/data_controller/server_function_frame.h"

#include "backend/local_backend.h"
#include "controls/zym_progress_dialog_helper.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_retry.h"
#include "model/data_controller/data_controller_generated.h"
#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"
#include "model/user_item.h"
#include "platform/runtime/errors.h"
#include "tests/model/generated/served_model.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

namespace {

using json = nlohmann::ordered_json;
namespace sf = model::server_functions;

TEST(ServerFunctionValues, EachKindIsWrittenAsTheServerReadsIt) {
  testsupport::ScopedDataContext context;
  const struct {
    const char* kind;
    json value;
    json expected;
  } cases[] = {
      {"text", sf::text(QStringLiteral("3f0c")), "3f0c"},
      {"flag false", sf::flag(false), "false"},
      {"flag true", sf::flag(true), "true"},
      {"integer", sf::integer(-42), "-42"},
      {"real", sf::real(55.75), "55.75"},
      {"whole real", sf::real(55.0), "55.0"},
      {"real 0.3", sf::real(0.3), "0.3"},
      {"local date", sf::date(datetime::DateTime::local(2025, 3, 1, 9, 5)),
       "2025-03-01T09:05:00.000"},
      {"utc date with microseconds", sf::date(datetime::DateTime::utc(2025, 3, 1, 9, 5, 7, 123456)),
       "2025-03-01T09:05:07.123456Z"},
      {"enumeration", sf::enumeration(2), 2},
      {"texts", sf::texts({QStringLiteral("a"), QStringLiteral("b")}), json::array({"a", "b"})},
      {"integers", sf::integers({3, 5}), json::array({3, 5})},
      {"no item", sf::item(nullptr), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.kind;

  model::registerAllRecordTypes(zym::ZymDataClient::client(),
                                std::make_shared<zym::ZymDataProvider>());
  auto user = std::make_shared<model::UserItem>();
  user->setId(QStringLiteral("u-1"));
  user->setEmail(QStringLiteral("a@b.c"));
  const json object = sf::item(user);
  ASSERT_TRUE(object.is_object());
  EXPECT_EQ(object.at("id"), "u-1");
  EXPECT_EQ(object.at("email"), "a@b.c");
  const json list = sf::items(std::vector<std::shared_ptr<model::UserItem>>{user, user});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], object);
}

TEST(ServerFunctionValues, NamedParametersReplaceTheCallersAndKeepTheRest) {
  zym::ZymDataRequestParams callers;
  callers.setParams(json{{"accept", "maybe"}, {"screenVersion", "7"}});
  sf::mergeNamed(callers, json{{"accessRequestId", "r1"}, {"accept", "true"}});
  EXPECT_EQ(*callers.params(),
            (json{{"accept", "true"}, {"screenVersion", "7"}, {"accessRequestId", "r1"}}));

  zym::ZymDataRequestParams fresh;
  sf::mergeNamed(fresh, json{{"email", "x"}});
  EXPECT_EQ(*fresh.params(), (json{{"email", "x"}}));
  EXPECT_EQ(fresh.toJson().at("Parameters"), (json{{"email", "x"}}));
}

// Failures through the frame, against the local back-end.
class ServerFunctionFrame : public modeltest::ServedModel {
 protected:
  void SetUp() override {
    ServedModel::SetUp();
    zym::ZymRetryClock::install(testsupport::noWait, [] { return 0.5; });
    controller.setProvider(provider);
  }

  int calls(const char* path) { return static_cast<int>(server.requestsTo(path).size()); }

  model::DataControllerGenerated controller;
};

TEST_F(ServerFunctionFrame, ErrorsBecomeTheFrameworksExceptions) {
  const struct {
    int status;
    int attempts;
    bool permission;
  } cases[] = {
      {403, 1, true},   // a refused right stays refused
      {404, 1, false},  // so does a missing function
      {400, 1, false}, {401, 1, false},
      {500, 1, false}, {503, 3, false},  // passing trouble: three attempts in all
  };
  for (const auto& c : cases) {
    server.clearScripts();
    server.clearRequestLog();
    server.failAlways("/Api/GetRights", backend::BackendReply::error(c.status, "refused"));
    try {
      (void)testsupport::runTask(controller.getRights(QStringLiteral("m1.MatchItem")));
      ADD_FAILURE() << c.status << ": no failure";
    } catch (const zym::ZymApiPermissionException& e) {
      EXPECT_TRUE(c.permission) << c.status;
      EXPECT_EQ(e.error().code, c.status);
    } catch (const zym::ZymApiException& e) {
      EXPECT_FALSE(c.permission) << c.status;
      EXPECT_EQ(e.error().code, c.status);
    }
    EXPECT_EQ(calls("/Api/GetRights"), c.attempts) << c.status;
  }
}

TEST_F(ServerFunctionFrame, ItemFunctionsRaiseTheSameAndAreNotRepeatedOn404) {
  server.failAlways("/Api/GetPreviousTournaments", backend::BackendReply::error(404, "gone"));
  EXPECT_THROW((void)testsupport::runTask(controller.getPreviousTournaments(QStringLiteral("t1"))),
               zym::ZymApiException);
  EXPECT_EQ(calls("/Api/GetPreviousTournaments"), 1);
  server.failAlways("/Api/GetUserByEmail", backend::BackendReply::error(503, "busy"));
  EXPECT_THROW((void)testsupport::runTask(controller.getUserByEmail(QStringLiteral("a@b.c"))),
               zym::ZymApiException);
  EXPECT_EQ(calls("/Api/GetUserByEmail"), 3);
}

TEST_F(ServerFunctionFrame, PlainFunctionsNeedAProviderAndSendNothingWithout) {
  model::DataControllerGenerated bare;
  EXPECT_THROW((void)testsupport::runTask(bare.getNewScreenId()), runtime::StateError);
  EXPECT_EQ(server.requestCount(), 0);
  // Item functions use their type's connection and work on any instance.
  const auto tournaments = testsupport::runTask(bare.getPreviousTournaments(QStringLiteral("t1")));
  EXPECT_TRUE(tournaments.empty());
  EXPECT_EQ(calls("/Api/GetPreviousTournaments"), 1);
}

TEST_F(ServerFunctionFrame, TheProgressDialogClosesAlsoWhenTheCallFails) {
  int shown = 0;
  int hidden = 0;
  const auto previous = zym::ZymProgressDialogHelper::installPresenter([&](const QString&) {
    ++shown;
    return std::function<void()>([&] { ++hidden; });
  });
  server.failAlways("/Api/ConvertTextToMatchEventsGPT", backend::BackendReply::error(400, "bad"));
  EXPECT_THROW((void)testsupport::runTask(controller.convertTextToMatchEventsGPT(
                   QStringLiteral("m1"), QStringLiteral("12 goal"))),
               zym::ZymApiException);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hidden, 1);
  // Other functions show nothing.
  (void)testsupport::runTask(controller.getNewScreenId());
  EXPECT_EQ(shown, 1);
  zym::ZymProgressDialogHelper::installPresenter(previous);
}

TEST_F(ServerFunctionFrame, LoadProviderDataSucceedsWithoutARequest) {
  testsupport::runTask(controller.loadProviderData());
  EXPECT_TRUE(controller.status().isSuccess());
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
