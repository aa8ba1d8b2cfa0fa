#include "tests/model/generated/registered_model.h"

#include "model/banner_theme.h"
#include "model/currency_item.h"
#include "model/feedback_reason_item.h"
#include "model/game_format_item.h"
#include "model/language_item.h"
#include "model/match_event_additional_type.h"
#include "model/social_item.h"
#include "model/sports_type.h"

#include <QStringList>

#include <functional>

namespace modeltest {
namespace {

using model::MatchEventAdditionalType;

class PredefinedRecords : public RegisteredModel {};

// The declaration's own accessors (the hand-written class adds names and icons over them).
TEST_F(PredefinedRecords, AnAccessorBuildsANewRecordWithOnlyItsFixedIdEachTime) {
  const auto first = model::MatchEventAdditionalTypeGenerated::coolMoment();
  const auto second = model::MatchEventAdditionalTypeGenerated::coolMoment();
  ASSERT_NE(first, second);
  EXPECT_EQ(first->id(), "f7d2ac00-3a1b-40c8-ad34-7a9586aedd15");
  EXPECT_EQ(first->docState(), zym::ZymDataItemDocState::predefined);
  EXPECT_TRUE(*first == *second);
  EXPECT_EQ(first->name(), "");
  EXPECT_EQ(first->organizerId(), "");
  EXPECT_FALSE(first->liveSecondsBeforeEventEnable());
  EXPECT_EQ(first->fieldValues().keys(), QStringList({"id"}));

  first->setName("changed");
  EXPECT_EQ(model::MatchEventAdditionalTypeGenerated::coolMoment()->name(), "");
}

TEST_F(PredefinedRecords, TheTypeListsItsPredefinedIdsInDeclarationOrder) {
  const QStringList expected = {
      "f7d2ac00-3a1b-40c8-ad34-7a9586aedd15", "8a1106d3-0a28-45c5-94d4-3d1fc9b23e9e",
      "d5b22fdd-c1bd-4ace-a0cd-1d6153199831", "fc1bd1f9-b7bc-4790-9d54-9d5f911db7c3",
      "62685729-6d1c-4c50-b6c4-98ee140e9b7e", "db239e3c-82cd-4bf5-a821-d88a69ec4381",
      "20a6cf4a-6264-47ab-8e7d-23f240291606", "42317dcd-db38-4dbc-895c-792bc8b3eaa3",
      "278c884e-6658-4cd9-956d-7fe00d66eaa3", "8d14c929-ea14-4a90-a5de-bbecbbfce411",
      "c7949f92-101b-4e4c-9d1b-1e86665e7583"};
  EXPECT_EQ(client().getPredefinedList(zym::ZymItemType::of<MatchEventAdditionalType>()), expected);
  EXPECT_EQ(MatchEventAdditionalType::offside()->id(), expected[9]);
  EXPECT_EQ(MatchEventAdditionalType::freeKick()->id(), expected[10]);
}

TEST_F(PredefinedRecords, AccessorsOfEveryTypeWithPredefinedRecords) {
  struct Case {
    std::function<zym::ZymDataItemPtr()> accessor;
    const char* id;
    const char* typeName;
  };
  const std::vector<Case> cases = {
      {&model::GameFormatItem::format1x1, "01dd3ff4-bf81-4196-bc22-daead835a742", "GameFormatItem"},
      {&model::GameFormatItem::other, "6078e6ea-7a33-42e8-9107-859b66870fda", "GameFormatItem"},
      {&model::SportsType::streetFootball, "9b62acf8-2344-4114-af3e-e164fe27a662", "SportsType"},
      {&model::SportsType::microfutsal, "59fa3727-9036-4f52-aa6b-1c113cc5c6d3", "SportsType"},
      {&model::LanguageItem::english, "a3c64ae4-17b0-4459-81b1-3e611f74427f", "LanguageItem"},
      {&model::LanguageItem::malay, "b049c910-39c5-4fc0-8339-aea13ff55b0d", "LanguageItem"},
      {&model::CurrencyItem::usd, "548528c2-1dbb-4a07-94d3-f9f074eb637c", "CurrencyItem"},
      {&model::CurrencyItem::inr, "e46beb36-8568-4a55-bfbc-1f7022dc5e9a", "CurrencyItem"},
      {&model::SocialItem::facebook, "0072f185-95c9-40d6-8c6e-3dfe3cfa77a7", "SocialItem"},
      {&model::SocialItem::zelvaro, "e2f95078-b1d2-552d-9135-94ef468eec5d", "SocialItem"},
      {&model::FeedbackReasonItem::otherReason, "d1fb38d9-42c9-49cb-85b8-33367dc2b28c",
       "FeedbackReasonItem"},
      {&model::BannerTheme::defaultTheme, "e5ffd9fb-90e8-4bf7-b046-5fbe413c7088", "BannerTheme"},
      {&model::BannerTheme::defaultBroadcastTheme, "64e4388c-56f5-4334-a746-1b54954a4470",
       "BannerTheme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const zym::ZymDataItemPtr record = c.accessor();
    EXPECT_EQ(record->id(), c.id);
    EXPECT_EQ(record->typeName(), c.typeName);
    EXPECT_EQ(record->docState(), zym::ZymDataItemDocState::predefined);
    EXPECT_TRUE(record->predefinedList().contains(c.id));
  }
  EXPECT_EQ(client().getPredefinedList(zym::ZymItemType::of<model::GameFormatItem>()).size(), 12);
  EXPECT_EQ(client().getPredefinedList(zym::ZymItemType::of<model::SocialItem>()).size(), 10);
}

}  // namespace
}  // namespace modeltest
