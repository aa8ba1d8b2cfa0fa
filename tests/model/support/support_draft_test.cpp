#include "tests/model/generated/registered_model.h"

#include "model/club_item.h"
#include "model/enums/enum_localization.h"
#include "model/match_event.h"
#include "model/support/connect_chat_contract.h"
#include "model/support/support_object.h"
#include "model/team_item.h"

#include <gtest/gtest.h>

namespace {

using model::SupportObjectKind;
using model::SupportObjectRef;
namespace links = model::SupportObjectLinks;

const QString kMatch = QStringLiteral("aaaaaaaa-1111-4111-8111-000000000001");
const QString kEvent = QStringLiteral("bbbbbbbb-2222-4222-8222-000000000002");

class SupportDraft : public ::testing::Test {
 protected:
  void SetUp() override {
    enum_localization::setLocalizationSource(
        {.contextLocalization =
             [] { return std::optional(enum_localization::EnumLanguage::english); },
         .rootLocale = {}});
    model::setSupportWebBaseUrl(QStringLiteral("https://web.example"));
  }
  void TearDown() override { enum_localization::setLocalizationSource({}); }
};

TEST_F(SupportDraft, LinksInTextBecomeReferences) {
  const struct {
    QString link;
    std::optional<SupportObjectKind> kind;
    QString id;
    QString matchId;
  } cases[] = {
      {QStringLiteral("https://web.example/app/match?id=%1&event=%2.").arg(kMatch, kEvent),
       SupportObjectKind::matchEvent, kEvent, kMatch},
      {QStringLiteral("zelvaro://team?id=%1").arg(kMatch), SupportObjectKind::team, kMatch, {}},
      {QStringLiteral("https://web.example/test/slot-2/player_profile/?id=%1»").arg(kMatch),
       SupportObjectKind::player,
       kMatch,
       {}},
      {QStringLiteral("http://x.example/main-tournament?id=%1").arg(kMatch),
       SupportObjectKind::tournament,
       kMatch,
       {}},
      {QStringLiteral("https://web.example/match_new?id=%1&event=nope").arg(kMatch),
       SupportObjectKind::match,
       kMatch,
       {}},
      {QStringLiteral("https://web.example/team?id=12"), std::nullopt, {}, {}},
      {QStringLiteral("https://web.example/settings?id=%1").arg(kMatch), std::nullopt, {}, {}},
      {QStringLiteral(" ... "), std::nullopt, {}, {}},
  };
  for (const auto& c : cases) {
    const auto ref = links::tryParse(c.link);
    ASSERT_EQ(ref.has_value(), c.kind.has_value()) << c.link.toStdString();
    if (!ref) continue;
    EXPECT_EQ(ref->kind(), *c.kind) << c.link.toStdString();
    EXPECT_EQ(ref->id(), c.id);
    EXPECT_EQ(ref->matchId(), c.matchId);
    EXPECT_TRUE(ref->title().isEmpty());
  }

  const QString twice = QStringLiteral(
                            "see https://web.example/team?id=%1 and again "
                            "HTTPS://web.example/team?id=%1, thanks")
                            .arg(kMatch);
  const auto found = links::extractAll(twice);
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found.front(), SupportObjectRef(SupportObjectKind::team, kMatch));
}

TEST_F(SupportDraft, RemovedReferenceIsNotTakenBackWhileItsLinkStays) {
  model::SupportRequestDraft draft;
  draft.text = QStringLiteral("https://web.example/team?id=%1 https://web.example/club?id=%2")
                   .arg(kMatch, kEvent);
  EXPECT_EQ(draft.absorbLinksFromText({}), 2);
  EXPECT_EQ(draft.absorbLinksFromText({}), 0);
  const SupportObjectRef team(SupportObjectKind::team, kMatch, QStringLiteral("ignored title"));
  draft.objects.removeAll(team);
  EXPECT_EQ(draft.absorbLinksFromText({team}), 0);
  EXPECT_EQ(draft.objects.size(), 1);
  EXPECT_EQ(draft.objects.front().kind(), SupportObjectKind::club);
}

TEST_F(SupportDraft, MessageBodyListsObjectsWithTheirLinks) {
  model::SupportRequestDraft blank;
  blank.text = QStringLiteral("  ");
  EXPECT_TRUE(blank.isEmpty());
  EXPECT_EQ(blank.buildMessageBody(), QString());

  model::SupportRequestDraft draft(
      {SupportObjectRef(SupportObjectKind::team, kMatch, QStringLiteral("Reds")),
       SupportObjectRef(SupportObjectKind::matchEvent, kEvent, {}, kMatch)});
  EXPECT_FALSE(draft.isEmpty());
  const QString list = QStringLiteral(
                           "Attached objects:\n• Team: Reds — https://web.example/team?id=%1"
                           "\n• Event: https://web.example/match?id=%1&event=%2")
                           .arg(kMatch, kEvent);
  EXPECT_EQ(draft.buildMessageBody(), list);
  draft.text = QStringLiteral(" Score is wrong ");
  EXPECT_EQ(draft.buildMessageBody(), QStringLiteral("Score is wrong\n\n") + list);
  EXPECT_EQ(draft.objects[1].toString(), QStringLiteral("Event: ") + kEvent);
  EXPECT_EQ(draft.objects[0].toString(), QStringLiteral("Team: Reds"));
}

TEST_F(SupportDraft, RussianLabels) {
  enum_localization::setLocalizationSource(
      {.contextLocalization =
           [] { return std::optional(enum_localization::EnumLanguage::russian); },
       .rootLocale = {}});
  EXPECT_EQ(SupportObjectRef(SupportObjectKind::company, kMatch).kindLabel(),
            QStringLiteral("Организатор"));
  model::SupportRequestDraft draft({SupportObjectRef(SupportObjectKind::news, kMatch)});
  EXPECT_TRUE(
      draft.buildMessageBody().startsWith(QStringLiteral("Объекты обращения:\n• Новости: ")));
}

TEST_F(SupportDraft, ChatContextOnlyForOneObjectOfAKnownType) {
  const struct {
    QList<SupportObjectRef> objects;
    std::optional<QString> type;
    QString id;
  } cases[] = {
      {{}, std::nullopt, {}},
      {{SupportObjectRef(SupportObjectKind::team, kMatch),
        SupportObjectRef(SupportObjectKind::player, kEvent)},
       std::nullopt,
       {}},
      {{SupportObjectRef(SupportObjectKind::club, kMatch)}, std::nullopt, {}},
      {{SupportObjectRef(SupportObjectKind::matchEvent, kEvent, {}, kMatch)},
       QStringLiteral("MatchItem"),
       kMatch},
      {{SupportObjectRef(SupportObjectKind::company, kMatch.toUpper())},
       QStringLiteral("CompanyItem"),
       kMatch},
      {{SupportObjectRef(SupportObjectKind::team, QStringLiteral("not-a-guid"))}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    model::SupportRequestDraft draft(c.objects);
    const auto context = model::supportChatContextForDraft(&draft);
    ASSERT_EQ(context.has_value(), c.type.has_value());
    if (!context) continue;
    EXPECT_EQ(context->type(), *c.type);
    EXPECT_EQ(context->id(), c.id);
  }
  EXPECT_FALSE(model::supportChatContextForDraft(nullptr));
}

}  // namespace

namespace {

class SupportItems : public modeltest::RegisteredModel {};

TEST_F(SupportItems, LoadedItemsOfKnownTypesBecomeReferencesWithTheirTitle) {
  model::TeamItem team;
  team.setId(kMatch);
  team.setName(QStringLiteral("Reds"));
  const auto ref = links::fromDataItem(team);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->kind(), SupportObjectKind::team);
  EXPECT_EQ(ref->id(), kMatch);
  EXPECT_EQ(ref->title(), team.toString());
  EXPECT_TRUE(ref->matchId().isEmpty());

  model::ClubItem club;
  club.setId(kEvent);
  EXPECT_EQ(links::fromDataItem(club)->kind(), SupportObjectKind::club);
  model::TeamItem empty;
  EXPECT_FALSE(links::fromDataItem(empty));
  empty.setId(QStringLiteral("00000000-0000-0000-0000-000000000000"));
  EXPECT_FALSE(links::fromDataItem(empty));
  model::MatchEvent event;  // events are attached from links only
  event.setId(kEvent);
  EXPECT_FALSE(links::fromDataItem(event));
}

}  // namespace
