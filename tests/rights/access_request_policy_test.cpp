#include "tests/model/generated/served_model.h"
#include "tests/support/event_loop.h"

#include "data_framework/records/zym_data_table.h"
#include "data_framework/transport/zym_api_exception.h"
#include "model/access_request.h"
#include "model/access_request_rights_table.h"
#include "model/company_item.h"
#include "model/company_item_employee_table.h"
#include "model/enums/e_access_doc_type.h"
#include "model/enums/enum_localization.h"
#include "model/match_item.h"
#include "model/model_services.h"
#include "model/player_item.h"
#include "model/team_item.h"
#include "model/tournament.h"
#include "model/user_item.h"
#include "platform/runtime/errors.h"
#include "rights/access_perm_controller.h"
#include "rights/access_request_policy.h"

namespace {

using access_request_policy::canRequestAccess;

template <class T>
std::shared_ptr<T> cached() {
  auto record = std::make_shared<T>();
  record->newRecord();
  return record;
}

class AccessRequestPolicy : public modeltest::ServedModel {
 protected:
  void SetUp() override {
    ServedModel::SetUp();
    speak(enum_localization::EnumLanguage::english);
    user = cached<model::UserItem>();
    user->setPhone(QStringLiteral("+7 (999) 000-11-22"));
    user->setEmail(QStringLiteral("Coach@Example.org"));
  }
  void TearDown() override { enum_localization::setLocalizationSource({}); }
  static void speak(enum_localization::EnumLanguage language) {
    enum_localization::setLocalizationSource(
        {.contextLocalization = [language] { return std::optional(language); }, .rootLocale = {}});
  }
  void signIn(std::shared_ptr<model::UserItem> who) {
    model::ModelServices services;
    services.currentUser = [who] { return who; };
    scope = std::make_unique<model::ModelServices::Scope>(std::move(services));
  }
  // An organiser with one staff row.
  std::shared_ptr<model::CompanyItem> organizer(
      const std::function<void(model::CompanyItemEmployeeTable&)>& fill) {
    auto company = cached<model::CompanyItem>();
    auto row = std::make_shared<model::CompanyItemEmployeeTable>();
    fill(*row);
    zym::ZymDataTableView(*company, QStringLiteral("employeeTable")).addRow(row);
    return company;
  }

  std::shared_ptr<model::UserItem> user;
  std::unique_ptr<model::ModelServices::Scope> scope;
};

TEST_F(AccessRequestPolicy, OtherObjectsAreRequestableEvenSignedOut) {
  EXPECT_TRUE(canRequestAccess(*cached<model::TeamItem>()));
  EXPECT_TRUE(canRequestAccess(*cached<model::PlayerItem>()));
  // Nobody is signed in: only those, never a tournament.
  EXPECT_FALSE(canRequestAccess(*cached<model::Tournament>()));
}

TEST_F(AccessRequestPolicy, TournamentsAndMatchesOnlyForAdministratorsAndOrganiserStaff) {
  signIn(user);
  const auto byId = [this](model::CompanyItemEmployeeTable& row) { row.setUserId(user->id()); };
  const auto byPhone = [](model::CompanyItemEmployeeTable& row) {
    row.setPhone(QStringLiteral("79990001122"));
  };
  const auto byMail = [](model::CompanyItemEmployeeTable& row) {
    row.setEmail(QStringLiteral(" coach@example.org "));
  };
  const auto disabled = [this](model::CompanyItemEmployeeTable& row) {
    row.setUserId(user->id());
    row.setIsDisabled(true);
  };
  const auto stranger = [](model::CompanyItemEmployeeTable& row) {
    row.setUserId(QStringLiteral("0f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c99"));
  };
  const struct {
    const char* name;
    std::function<void(model::CompanyItemEmployeeTable&)> row;
    bool onMain;
    bool expected;
  } cases[] = {
      {"staff by id", byId, false, true},       {"staff by phone", byPhone, false, true},
      {"staff by e-mail", byMail, false, true}, {"disabled row", disabled, false, false},
      {"not staff", stranger, false, false},    {"organiser of the main event", byId, true, true},
  };
  for (const auto& c : cases) {
    const auto company = organizer(c.row);
    auto tournament = cached<model::Tournament>();
    if (c.onMain) {
      auto main = cached<model::Tournament>();
      main->setOrganizerId(company->id());
      tournament->setMainTournamentId(main->id());
    } else {
      tournament->setOrganizerId(company->id());
    }
    EXPECT_EQ(canRequestAccess(*tournament), c.expected) << c.name;
    auto match = cached<model::MatchItem>();
    match->setTournamentId(tournament->id());
    EXPECT_EQ(canRequestAccess(*match), c.expected) << c.name << " (match)";
  }
  // A match whose tournament is not loaded: refused, unless the user is an administrator.
  auto orphan = cached<model::MatchItem>();
  orphan->setTournamentId(QStringLiteral("1f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c01"));
  EXPECT_FALSE(canRequestAccess(*orphan));
  user->setIsAdmin(true);
  EXPECT_TRUE(canRequestAccess(*orphan));
}

TEST_F(AccessRequestPolicy, RefusalTextNamesWhoGrantsAccessInTheApplicationsLanguage) {
  using enum_localization::EnumLanguage;
  const struct {
    EnumLanguage language;
    const char* match;
    const char* tournament;
  } cases[] = {
      {EnumLanguage::english, "Access to a match is granted by the tournament organizer",
       "Access to a tournament is granted by its organizer"},
      {EnumLanguage::russian, "Доступ к матчу предоставляет организатор турнира",
       "Доступ к турниру предоставляет его организатор"},
      {EnumLanguage::malay, "Akses kepada perlawanan diberikan oleh penganjur kejohanan",
       "Akses kepada kejohanan diberikan oleh penganjurnya"},
      {EnumLanguage::thai, "สิทธิ์เข้าถึงแมตช์ได้รับจากผู้จัดการแข่งขัน", "สิทธิ์เข้าถึงทัวร์นาเมนต์ได้รับจากผู้จัดงาน"},
  };
  for (const auto& c : cases) {
    speak(c.language);
    EXPECT_EQ(access_request_policy::accessRequestRefusalText(*cached<model::MatchItem>()),
              QString::fromUtf8(c.match));
    // Anything but a match names the tournament's organiser.
    EXPECT_EQ(access_request_policy::accessRequestRefusalText(*cached<model::Tournament>()),
              QString::fromUtf8(c.tournament));
    EXPECT_EQ(access_request_policy::accessRequestRefusalText(*cached<model::TeamItem>()),
              QString::fromUtf8(c.tournament));
  }
}

TEST_F(AccessRequestPolicy, OwnersGrantThemselvesAndNobodyOwnsForASignedOutUser) {
  const QString id = QStringLiteral("2f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c02");
  EXPECT_TRUE(access_request_policy::canGrantAccessToObject(id, false, id));
  EXPECT_FALSE(access_request_policy::canGrantAccessToObject(id, false, QString()));
  EXPECT_TRUE(access_request_policy::canGrantAccessToObject(id, true, QString()));
  EXPECT_FALSE(access_request_policy::canGrantAccessToObject(QString(), false, QString()));
}

TEST_F(AccessRequestPolicy, CreateRequestPostsOnceAndAnswersTheWaitingRequestAfterwards) {
  signIn(user);
  auto team = cached<model::TeamItem>();
  const QString owner = QStringLiteral("3f0c2a9e-1d3b-4e7a-8c6f-9b2e4d1a7c03");
  team->setFieldValue(QStringLiteral("userId"), owner);
  const auto controller = std::make_shared<AccessPermController>();

  // A reason is required of someone who cannot grant the rights himself.
  EXPECT_THROW(testsupport::runTask(controller->createRequest(model::EAccessDocType::add(), team,
                                                              QStringLiteral("   "))),
               runtime::ArgumentError);
  EXPECT_TRUE(server.records("AccessRequest").empty());

  const auto first = testsupport::runTask(
      controller->createRequest(model::EAccessDocType::add(), team, QStringLiteral(" Coach ")));
  ASSERT_EQ(server.records("AccessRequest").size(), 1u);
  const auto stored = server.records("AccessRequest").front();
  EXPECT_EQ(stored.value("comment", ""), "Coach");
  EXPECT_EQ(QString::fromStdString(stored.value("userRequestingAccessId", "")), user->id());
  EXPECT_EQ(QString::fromStdString(stored.value("userGivingAccessId", "")), owner);
  EXPECT_EQ(first->accessDocType()->value(), 1);
  ASSERT_EQ(first->rights().rows().size(), 1u);

  const auto second = testsupport::runTask(
      controller->createRequest(model::EAccessDocType::add(), team, QStringLiteral("Again")));
  EXPECT_EQ(second->id(), first->id());
  EXPECT_EQ(second->comment(), QStringLiteral("Coach"));
  EXPECT_EQ(server.records("AccessRequest").size(), 1u);
  EXPECT_EQ(server.requestsTo("/Api/AccessRequest/Post").size(), 1u);
}

TEST_F(AccessRequestPolicy, CreateRequestRefusesTournamentsOfOtherOrganisersBeforeAnyCall) {
  signIn(user);
  const auto controller = std::make_shared<AccessPermController>();
  try {
    testsupport::runTask(controller->createRequest(
        model::EAccessDocType::add(), cached<model::Tournament>(), QStringLiteral("Please")));
    FAIL() << "no refusal";
  } catch (const zym::ZymApiException& refusal) {
    EXPECT_EQ(refusal.error().code, 403);
    EXPECT_EQ(refusal.error().message,
              QStringLiteral("Access to a tournament is granted by its organizer"));
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
