#include "model/support/connect_chat_contract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using json = nlohmann::ordered_json;

const char* kOrgA = "1A2B3C4D-0000-4000-8000-00000000000A";
const char* kOrgB = "1a2b3c4d-0000-4000-8000-00000000000b";

json recipients() {
  return json{{"revision", "r7"},
              {"organizers", json::array({json{{"id", kOrgA}, {"name", "League A"}},
                                          json{{"id", kOrgB}, {"name", "Cup B"}}})},
              {"defaultRecipient", json{{"kind", "organizer"}, {"organizerId", kOrgB}}}};
}

// The message of the format error the callable throws, or "" when it throws none.
template <class F>
std::string formatError(F&& call) {
  try {
    call();
  } catch (const model::ConnectChatFormatError& error) {
    return error.what();
  }
  return {};
}

TEST(ConnectChatContract, RecipientsKeepServerOrderInLowerCase) {
  const auto parsed = model::SupportRecipients::fromJson(recipients());
  ASSERT_EQ(parsed.organizers().size(), 2u);
  EXPECT_EQ(parsed.organizers()[0].id, QString::fromUtf8(kOrgA).toLower());
  EXPECT_EQ(parsed.organizers()[1].name, QStringLiteral("Cup B"));
  EXPECT_EQ(parsed.defaultRecipient().id, QString::fromUtf8(kOrgB));

  json service = recipients();
  service["defaultRecipient"] = json{{"kind", "zelvaro"}, {"organizerId", nullptr}};
  const auto serviceDefault = model::SupportRecipients::fromJson(service);
  EXPECT_EQ(serviceDefault.defaultRecipient(), model::SupportRecipients::serviceRecipient());
  EXPECT_EQ(serviceDefault.defaultRecipient().name, QStringLiteral("ZELVARO"));
}

TEST(ConnectChatContract, EachBrokenRecipientRuleHasItsMessage) {
  const struct {
    const char* name;
    std::function<void(json&)> spoil;
    const char* message;
  } cases[] = {
      {"no revision", [](json& j) { j.erase("revision"); }, "Missing membership revision"},
      {"blank revision", [](json& j) { j["revision"] = "  "; }, "Missing membership revision"},
      {"revision not text", [](json& j) { j["revision"] = 3; }, "Missing membership revision"},
      {"no list", [](json& j) { j["organizers"] = json::object(); }, "Missing recipient list"},
      {"entry not object", [](json& j) { j["organizers"][0] = "x"; }, "Invalid chat response"},
      {"name not text", [](json& j) { j["organizers"][0]["name"] = 1; }, "Invalid recipient name"},
      {"bad id", [](json& j) { j["organizers"][0]["id"] = "abc"; }, "Invalid domain identifier"},
      {"zero id",
       [](json& j) { j["organizers"][0]["id"] = "00000000-0000-0000-0000-000000000000"; },
       "Invalid domain identifier"},
      {"blank name", [](json& j) { j["organizers"][0]["name"] = " "; }, "Missing recipient name"},
      {"same id in other case", [](json& j) { j["organizers"][1]["id"] = kOrgA; },
       "Duplicate recipient"},
      {"default not object", [](json& j) { j["defaultRecipient"] = 1; }, "Invalid chat response"},
      {"service default with id",
       [](json& j) {
         j["defaultRecipient"] = json{{"kind", "zelvaro"}, {"organizerId", kOrgA}};
       },
       "Invalid default recipient"},
      {"default organiser not listed",
       [](json& j) {
         j["defaultRecipient"]["organizerId"] = "1a2b3c4d-0000-4000-8000-00000000000c";
       },
       "Default recipient unavailable"},
      {"unknown kind", [](json& j) { j["defaultRecipient"]["kind"] = "bot"; },
       "Unknown default recipient"},
  };
  for (const auto& c : cases) {
    json answer = recipients();
    c.spoil(answer);
    EXPECT_EQ(formatError([&] { (void)model::SupportRecipients::fromJson(answer); }), c.message)
        << c.name;
  }
}

TEST(ConnectChatContract, RoomResolutionByStatusAndState) {
  const auto pending = model::connectChatResolutionFromResponse(
      202, json{{"state", "pending"}, {"retryAfterSeconds", 5}});
  ASSERT_TRUE(std::holds_alternative<model::ConnectChatPending>(pending));
  EXPECT_EQ(std::get<model::ConnectChatPending>(pending).retryAfter.count(), 5);

  const auto ready = model::connectChatResolutionFromResponse(200, json{{"state", "ready"},
                                                                        {"roomId", 42},
                                                                        {"canRead", true},
                                                                        {"canWrite", false},
                                                                        {"revision", "r1"}});
  ASSERT_TRUE(std::holds_alternative<model::ConnectChatReady>(ready));
  EXPECT_EQ(std::get<model::ConnectChatReady>(ready).roomId, 42);
  EXPECT_FALSE(std::get<model::ConnectChatReady>(ready).canWrite);

  const json readyBody{{"state", "ready"},
                       {"roomId", 42},
                       {"canRead", true},
                       {"canWrite", true},
                       {"revision", "r1"}};
  const struct {
    int status;
    json body;
    const char* message;
  } cases[] = {
      {202, json{{"state", "pending"}, {"retryAfterSeconds", 0}}, "Invalid retry interval"},
      {202, json{{"state", "pending"}, {"retryAfterSeconds", 1.5}}, "Invalid retry interval"},
      {202, json{{"state", "pending"}, {"retryAfterSeconds", 5}, {"roomId", 1}},
       "Invalid room resolution"},
      {200, json{{"state", "ready"}, {"roomId", 0}, {"canRead", true}, {"canWrite", true}},
       "Invalid room readiness"},
      {200, json{{"state", "ready"}, {"roomId", 3}, {"canRead", "yes"}, {"canWrite", true}},
       "Invalid room readiness"},
      {200, json{{"state", "ready"}, {"roomId", 3}, {"canRead", true}, {"canWrite", true}},
       "Missing membership revision"},
      {202, readyBody, "Invalid room resolution"},
      {200, json::array(), "Invalid room resolution"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        formatError([&] { (void)model::connectChatResolutionFromResponse(c.status, c.body); }),
        c.message)
        << c.body.dump();
  }
}

TEST(ConnectChatContract, HostileAnswersAreRefusedWithinBounds) {
  std::string deep(5000, '[');
  deep += std::string(5000, ']');
  EXPECT_EQ(
      formatError([&] { (void)model::parseConnectChatBody(QByteArray::fromStdString(deep)); }),
      "Invalid chat response");
  EXPECT_EQ(formatError([] { (void)model::parseConnectChatBody(QByteArray(2 << 20, ' ')); }),
            "Invalid chat response");
  EXPECT_EQ(formatError([] { (void)model::parseConnectChatBody("{not json"); }),
            "Invalid chat response");

  json many = recipients();
  many["organizers"] = json::array();
  for (int i = 0; i < 1001; ++i) {
    many["organizers"].push_back(json{{"id", kOrgA}, {"name", "x"}});
  }
  EXPECT_EQ(formatError([&] { (void)model::SupportRecipients::fromJson(many); }),
            "Invalid chat response");

  json longName = recipients();
  longName["organizers"][0]["name"] = std::string(600, 'n');
  EXPECT_EQ(formatError([&] { (void)model::SupportRecipients::fromJson(longName); }),
            "Invalid recipient name");

  json nested = recipients();
  json inner = json::object();
  for (int i = 0; i < 20; ++i) inner = json{{"x", inner}};
  nested["extra"] = inner;
  EXPECT_EQ(formatError([&] { (void)model::SupportRecipients::fromJson(nested); }),
            "Invalid chat response");
}

TEST(ConnectChatContract, ContextChecksIdBeforeTypeAndExceptionText) {
  EXPECT_EQ(formatError([] { model::ConnectChatContext(QStringLiteral("ClubItem"), "x"); }),
            "Invalid domain identifier");
  EXPECT_EQ(formatError([] {
              model::ConnectChatContext(QStringLiteral("ClubItem"), QString::fromUtf8(kOrgA));
            }),
            "Unsupported chat context");
  const model::ConnectChatContext context(QStringLiteral("TeamItem"), QString::fromUtf8(kOrgA));
  EXPECT_EQ(context.toJson().dump(),
            json({{"type", "TeamItem"}, {"id", QString::fromUtf8(kOrgA).toLower().toStdString()}})
                .dump());
  EXPECT_EQ(model::ConnectChatApiException(404).toString(),
            QStringLiteral("ConnectChatApiException(status=404)"));
  EXPECT_EQ(model::connectChatKindName(model::ConnectChatKind::organizerSupport),
            QStringLiteral("organizerSupport"));
}

}  // namespace
