#include "model/small_model_helpers.h"
#include "data_framework/query/zym_data_request_params.h"
#include "model/banner_theme.h"
#include "model/club_item.h"
#include "model/coach_item.h"
#include "model/employee_position.h"
#include "model/enums/e_access_rights.h"
#include "model/exchange_player_item.h"
#include "model/friend_item.h"
#include "model/model_services.h"
#include "model/name_spaces.h"
#include "model/notification_item.h"
#include "model/palette_item.h"
#include "model/palette_item_color_table.h"
#include "model/referee_item.h"
#include "model/stadium_item.h"
#include "model/tag_item.h"
#include "model/user_item.h"
#include "model/zym_pages.h"
#include "platform/runtime/errors.h"
#include "tests/model/generated/registered_model.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace modeltest {
namespace {

using Page = model::ZymPage<QString>;

// A fetch over a fixed list of pages by top; records every top it was asked for.
struct PagedSource {
  std::map<int, std::vector<QString>> pages;
  std::vector<int> asked;

  QCoro::Task<Page> fetch(int top, int count) {
    EXPECT_EQ(count, 100);
    asked.push_back(top);
    const auto found = pages.find(top);
    co_return Page{found == pages.end() ? std::vector<QString>{} : found->second};
  }
};

std::vector<QString> keys(const QString& prefix, int from, int count) {
  std::vector<QString> out;
  for (int i = from; i < from + count; ++i)
    out.push_back(prefix + QString::number(i).rightJustified(4, '0'));
  return out;
}

std::vector<QString> loadAll(PagedSource& source) {
  return testsupport::runTask(model::loadAllZymPages<QString>(
      [&source](int top, int count) { return source.fetch(top, count); },
      [](const QString& key) { return key; }));
}

TEST(LoadAllZymPages, ReadsUntilAShortOrEmptyPage) {
  const struct {
    std::map<int, std::vector<QString>> pages;
    std::vector<int> asked;
    std::size_t items;
  } cases[] = {
      {{{0, keys("a", 0, 100)}, {100, keys("a", 100, 100)}}, {0, 100, 200}, 200},
      {{{0, keys("a", 0, 99)}}, {0}, 99},
      {{}, {0}, 0},
  };
  for (const auto& c : cases) {
    PagedSource source{c.pages, {}};
    EXPECT_EQ(loadAll(source).size(), c.items);
    EXPECT_EQ(source.asked, c.asked);
  }
}

TEST(LoadAllZymPages, AnswersItemsInKeyOrderEachOnce) {
  std::vector<QString> first = keys("m", 0, 100);
  std::reverse(first.begin(), first.end());
  std::vector<QString> second = keys("b", 0, 3);
  second.push_back(first.front());  // seen before: skipped
  PagedSource source{{{0, first}, {100, second}}, {}};
  const std::vector<QString> items = loadAll(source);
  ASSERT_EQ(items.size(), 103u);
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
  EXPECT_EQ(items.front(), QStringLiteral("b0000"));
  EXPECT_EQ(items.back(), QStringLiteral("m0099"));
}

TEST(LoadAllZymPages, FailsWithoutProgressOrWithoutAKey) {
  PagedSource repeating;
  for (int top = 0; top <= 300; top += 100) repeating.pages[top] = keys("r", 0, 100);
  try {
    loadAll(repeating);
    ADD_FAILURE() << "no error";
  } catch (const runtime::StateError& error) {
    EXPECT_STREQ(error.what(), "ZYM pagination made no progress at top=100");
  }
  PagedSource keyless{{{0, {QStringLiteral("k1"), QString()}}}, {}};
  try {
    loadAll(keyless);
    ADD_FAILURE() << "no error";
  } catch (const runtime::StateError& error) {
    EXPECT_STREQ(error.what(), "ZYM pagination returned an item without a stable key at top=0");
  }
}

TEST(NameSpaces, NormalisesAndJoinsNameParts) {
  const struct {
    QString text;
    QString normalized;
  } cases[] = {
      {QStringLiteral("  Anna\u200B   Maria "), QStringLiteral("Anna Maria")},
      {QStringLiteral("\uFEFFIvan\u2060"), QStringLiteral("Ivan")},
      {QStringLiteral("Ivan\t\nPetrov"), QStringLiteral("Ivan Petrov")},
      {QStringLiteral("   "), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(model::normalizeNameSpaces(c.text), c.normalized);
  EXPECT_EQ(model::joinNameParts({QString(), QStringLiteral("  Petrov "), QStringLiteral("Ivan")}),
            QStringLiteral("Petrov Ivan"));
}

TEST(DeleteConfirmation, RefusalFirstThenTheDeletedFlag) {
  using model::DeleteConfirmationOutcome;
  const struct {
    bool deleted;
    std::optional<QString> refusal;
    DeleteConfirmationOutcome outcome;
  } cases[] = {
      {true, std::nullopt, DeleteConfirmationOutcome::deleted},
      {false, std::nullopt, DeleteConfirmationOutcome::failed},
      {false, QStringLiteral("   "), DeleteConfirmationOutcome::failed},
      {true, QStringLiteral(""), DeleteConfirmationOutcome::deleted},
      {true, QStringLiteral("Stage has matches"), DeleteConfirmationOutcome::refused},
      {false, QStringLiteral("Stage has matches"), DeleteConfirmationOutcome::refused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::deleteConfirmationOutcome(c.deleted, c.refusal), c.outcome);
  }
  EXPECT_EQ(model::toString(model::TextFormFieldType::underlineInputBorder),
            QStringLiteral("TextFormFieldType.underlineInputBorder"));
}

class SmallModelHelpers : public RegisteredModel {};

TEST_F(SmallModelHelpers, UserAndRefereeNames) {
  auto user = std::make_shared<model::UserItem>();
  user->setEmail(QStringLiteral("anna@example.org"));
  EXPECT_EQ(user->userName(), QStringLiteral("anna@example.org"));
  user->setNickname(QStringLiteral("anna"));
  EXPECT_EQ(user->toString(), QStringLiteral("anna"));
  user->setFirstName(QStringLiteral(" Anna\u200B "));
  user->setLastName(QStringLiteral("Ivanova   Petrova"));
  EXPECT_EQ(user->fullName(), QStringLiteral("Ivanova Petrova Anna"));
  EXPECT_EQ(user->phoneNumber(), QStringLiteral(" "));
  user->setPhoneRegionCode(QStringLiteral("+7"));
  user->setPhone(QStringLiteral("9001234567"));
  EXPECT_EQ(user->phoneNumber(), QStringLiteral("+7 9001234567"));
  // Saving sends (and keeps) the names normalised.
  const nlohmann::ordered_json body = user->toJson();
  EXPECT_EQ(body.at("firstName"), "Anna");
  EXPECT_EQ(user->lastName(), QStringLiteral("Ivanova Petrova"));

  auto coach = std::make_shared<model::CoachItem>();
  coach->setSecondName(QStringLiteral("  Olegovich "));
  EXPECT_EQ(coach->toJson().at("secondName"), "Olegovich");

  auto referee = std::make_shared<model::RefereeItem>();
  referee->setLastName(QStringLiteral("Sidorov"));
  referee->setFirstName(QStringLiteral("Oleg"));
  EXPECT_EQ(referee->fullName(), QStringLiteral("Sidorov Oleg "));
}

TEST_F(SmallModelHelpers, WithoutControllersTheNeutralAnswers) {
  auto coach = std::make_shared<model::CoachItem>();
  coach->setUserId(QStringLiteral("5f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33"));
  auto referee = std::make_shared<model::RefereeItem>();
  EXPECT_FALSE(coach->canEditPhoto());
  EXPECT_FALSE(referee->canEditPhoto());
  EXPECT_NO_THROW(testsupport::runTask(referee->refreshRights()));

  auto player = std::make_shared<model::ExchangePlayerItem>();
  player->setFieldValue(QStringLiteral("firstName"), QStringLiteral("Ivan"));
  player->setFieldValue(QStringLiteral("lastName"), QStringLiteral("Petrov"));
  EXPECT_EQ(player->firstName(), QStringLiteral("Ivan"));
  EXPECT_TRUE(player->matchingPlayers.empty());

  auto notification = std::make_shared<model::NotificationItem>();
  notification->setId(QStringLiteral("n1"));
  testsupport::runTask(notification->markAsRead());
  EXPECT_FALSE(notification->isRead());
}

TEST_F(SmallModelHelpers, RightsAreCheckedWithAccessRightsOnly) {
  auto user = std::make_shared<model::UserItem>();
  user->setId(QStringLiteral("5f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c33"));
  std::vector<std::int64_t> asked;
  bool granted = false;
  model::ModelServices::Scope services(model::ModelServices{
      .currentUser = [&] { return user; },
      .hasRight =
          [&](const zym::ZymDataItem&, const model::EAccessRights& right) {
            asked.push_back(right.value());
            return granted;
          },
  });
  auto coach = std::make_shared<model::CoachItem>();
  auto referee = std::make_shared<model::RefereeItem>();
  EXPECT_FALSE(coach->canEditPhoto());
  EXPECT_FALSE(referee->canEditPhoto());
  coach->setUserId(user->id());
  EXPECT_TRUE(coach->canEditPhoto());  // the card's author
  granted = true;
  EXPECT_TRUE(referee->canEditPhoto());
  for (std::int64_t right : asked) EXPECT_EQ(right, 1);
}

TEST_F(SmallModelHelpers, ExchangeNamesNotificationsAndPalettes) {
  bool mixedUp = true;
  int marked = 0;
  int refreshed = 0;
  model::ModelServices::Scope services(model::ModelServices{
      .exchangeNamesMixedUp = [&] { return mixedUp; },
      .markAllNotificationsAsRead = [&](zym::ZymDataRequestParams) -> QCoro::Task<> {
        ++marked;
        co_return;
      },
      .refreshNotificationCounts = [&]() -> QCoro::Task<> {
        ++refreshed;
        co_return;
      },
  });
  auto player = std::make_shared<model::ExchangePlayerItem>();
  player->setFieldValue(QStringLiteral("firstName"), QStringLiteral("Ivan"));
  player->setFieldValue(QStringLiteral("lastName"), QStringLiteral("Petrov"));
  EXPECT_EQ(player->firstName(), QStringLiteral("Petrov"));
  EXPECT_EQ(player->lastName(), QStringLiteral("Ivan"));

  auto notification = std::make_shared<model::NotificationItem>();
  notification->setId(QStringLiteral("n1"));
  testsupport::runTask(notification->markAsRead());
  EXPECT_TRUE(notification->isRead());
  testsupport::runTask(notification->markAsRead());  // already read: nothing sent
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(refreshed, 1);

  std::vector<std::shared_ptr<model::PaletteItemColorTable>> rows;
  for (const auto& [order, name] :
       std::vector<std::pair<int, const char*>>{{3, "c"}, {1, "a1"}, {2, "b"}, {1, "a2"}}) {
    auto row = std::make_shared<model::PaletteItemColorTable>();
    row->setOrderNumber(order);
    row->setName(QString::fromUtf8(name));
    rows.push_back(row);
  }
  QStringList names;
  for (const auto& row : model::PaletteItemColorTable::sortedByOrder(rows)) names << row->name();
  EXPECT_EQ(names, (QStringList{"a1", "a2", "b", "c"}));
}

TEST_F(SmallModelHelpers, ListsSearchTheFieldsEachRecordNames) {
  const struct {
    zym::ZymItemType type;
    QStringList fields;
  } cases[] = {
      {zym::ZymItemType::of<model::ClubItem>(), {"name"}},
      {zym::ZymItemType::of<model::FriendItem>(),
       {"friendId.firstName", "friendId.lastName", "friendId.middleName", "friendId.email"}},
      {zym::ZymItemType::of<model::StadiumItem>(), {"address", "cityId", "name"}},
      {zym::ZymItemType::of<model::TagItem>(), {"name", "ownerId"}},
  };
  for (const auto& c : cases) {
    // Through the base, as the list controllers ask the registered prototype.
    const zym::ZymDataItemPtr prototype = client().getNewObject(c.type);
    EXPECT_EQ(prototype->searchFieldList(), c.fields) << c.type.name().toStdString();
  }
}

TEST_F(SmallModelHelpers, PaletteCopiesAndStaffPositionNames) {
  auto theme = std::make_shared<model::BannerTheme>();
  theme->setId(QStringLiteral("theme-1"));
  auto palette = std::make_shared<model::PaletteItem>();
  palette->setId(QStringLiteral("palette-1"));
  palette->setName(QStringLiteral("Club colours"));
  const auto copy = palette->cloneForOwner(theme);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->id(), palette->id());
  EXPECT_EQ(copy->name(), QStringLiteral("Club colours"));
  EXPECT_EQ(copy->paletteObjectId(), QStringLiteral("theme-1.") + theme->typeName());
  EXPECT_EQ(palette->paletteObjectId(), QString());

  auto position = std::make_shared<model::EmployeePosition>();
  position->setName(QStringLiteral("Steward"));
  EXPECT_EQ(position->toString(), QStringLiteral("Steward"));
  model::ModelServices::Scope services(
      model::ModelServices{.employeePositionName = [](const model::EmployeePosition&) {
        return QStringLiteral("Head");
      }});
  EXPECT_EQ(position->toString(), QStringLiteral("Head"));
}

}  // namespace
}  // namespace modeltest
