#include "tests/model/enums/enum_fixture.h"

#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_enum.h"
#include "model/enums/all_enums.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace {

using namespace model;
using Language = enum_localization::EnumLanguage;

constexpr std::array<std::pair<Language, const char*>, 4> kLanguages{{{Language::english, "en"},
                                                                      {Language::malay, "ms"},
                                                                      {Language::russian, "ru"},
                                                                      {Language::thai, "th"}}};

nlohmann::ordered_json schema() {
  std::ifstream in(ZELVARO_ENUM_SCHEMA);
  return nlohmann::ordered_json::parse(in);
}

zym::ZymItemType typeNamed(const char* name) {
  return zym::ZymDataClient::client().getTypeByName(QString::fromUtf8(name));
}

std::vector<std::int64_t> integersOf(const std::vector<zym::ZymEnumPtr>& values) {
  std::vector<std::int64_t> integers;
  for (const auto& value : values) integers.push_back(value->value());
  return integers;
}

TEST_F(EnumTest, RegistersEveryEnumerationOfTheSchemaOnce) {
  const QStringList names = enumerationNames();
  EXPECT_EQ(names.size(), 138);
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
  std::size_t values = 0;
  const auto enums = schema()["enumerations"];
  for (const auto& e : enums) {
    const QString name = QString::fromStdString(e["name"].get<std::string>());
    EXPECT_TRUE(client().isRegisteredByServerName(name)) << name.toStdString();
    values += e["values"].size();
  }
  EXPECT_EQ(values, 827u);
  EXPECT_FALSE(registerEnumeration(client(), QStringLiteral("EUnknownThing")));
}

// Every value of every enumeration, in registration order, with its name in each language.
TEST_F(EnumTest, RegistryMatchesTheSchemaInEveryLanguage) {
  const auto enums = schema()["enumerations"];
  for (const auto& [language, code] : kLanguages) {
    switchLanguage(language);
    for (const auto& e : enums) {
      const std::string name = e["name"].get<std::string>();
      SCOPED_TRACE(name + " " + code);
      std::vector<std::int64_t> expected;
      if (e.contains("registrationOrder")) {
        expected = e["registrationOrder"].get<std::vector<std::int64_t>>();
      } else {
        for (const auto& v : e["values"]) expected.push_back(v["value"].get<std::int64_t>());
      }
      const auto registered = zym::ZymEnum::allValuesOf(typeNamed(name.c_str()));
      ASSERT_EQ(integersOf(registered), expected);
      if (!e.contains("registrationOrder")) {
        EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
      }
      for (const auto& v : e["values"]) {
        const auto value =
            zym::ZymEnum::fromValue(typeNamed(name.c_str()), v["value"].get<std::int64_t>());
        EXPECT_EQ(value->name().toStdString(), v["names"][code].get<std::string>())
            << "value " << v["value"];
      }
    }
  }
}

struct NameSample {
  const char* type;
  std::int64_t value;
  std::array<const char*, 4> names;  // English, Malay, Russian, Thai
};

// Values from every group of enumerations, the texts written out here as they must read.
const NameSample kNameSamples[] = {
    {"EMatchStatus", 5, {"Finished", "Tamat", "Итог матча", "ที่เสร็จเรียบร้อย"}},
    {"ELinkType", 7, {"Interview", "", "Интервью", ""}},
    {"EMatchEventType",
     32,
     {"Stoppage time added", "Masa kecederaan ditambah", "Добавленное судьей время", ""}},
    {"EMatchEventType", 3, {"Goal", "Gol", "Гол", "เป้าหมาย"}},
    {"EPositionOnTheField", 0, {" ", " ", " ", " "}},
    {"ELineupsDuringMatchPolicy", 1, {"Off", "", "Отключить", ""}},
    {"ESseCommandType",
     11,
     {"End livestream", "Tamatkan siaran langsung", "Завершить трансляцию", "จบ Livestream"}},
    {"EFieldFormat", 2, {"A2", "A2", "A2", "A2"}},
    {"ETypeOfBanner",
     1,
     {"Match announcement", "Pengumuman perlawanan", "Анонс матча", "การประกาศจับคู่"}},
    {"ETypeOfBanner", 21, {"Diploma", "Diploma", "Грамота", "ประกาศนียบัตร"}},
    {"ETypeOfBanner", 40, {"Match review", "", "Обзор матча", ""}},
    {"EMatchBannerObjectType", 0, {"Date", "Tarikh", "Дата", "วันที่"}},
    {"EBannerElementColorType", 3, {"Palette", "Palet", "Палитра", ""}},
    {"EBannerGroupBlockType", 17, {"Age group", "", "Возрастная группа", ""}},
    {"ETournamentRound", 3, {"Quarterfinal", "Suku akhir", "1/4 финала", "รอบรองชนะเลิศ"}},
    {"ETournamentRules", 1, {"Playoff", "Playoff", "Playoff", "การท่องเที่ยว"}},
    {"EPaymentMethod", 3, {"Phone pe", "PhonePe", "PhonePe", "PhonePe"}},
    {"EGrade", 12, {"S-", "S-", "S-", "S-"}},
    {"EAccessCondition", 1, {"Allowed", "Dibenarkan", "Разрешен", "อนุญาต"}},
    {"ERequestStatus", 0, {"Submitted", "Dihantar", "Отправлен", "ที่ส่งไป"}},
    {"EBloodType", 1, {"O+", "O+", "I Rh+", "o+"}},
    {"EContactType", 3, {"Whats app", "", "WhatsApp", ""}},
    {"EObjectType", 3, {"Stadium", "Stadium", "Стадион", "สนามกีฬา"}},
    {"ENewsType", 10, {"Live stream", "Siaran langsung", "Трансляция", "สตรีมสด"}},
    {"EPhotoType", 4, {"galleryLarge", "galleryLarge", "galleryLarge", "Gallerylarge"}},
    {"ELinkTrustLevel", 50, {"Possible", "Mungkin", "Вероятно", "อาจเป็นไปได้"}},
    {"EFeedbackProcessingStatus", 1, {"In progress", "", "В работе", ""}},
    {"EActionsOnAppStartType", 0, {"None", "Tiada", "", ""}},
    {"ECampaignMechanics", 1, {"QR", "QR", "QR", ""}},
    {"EGoPageType", 4, {"Profile", "Profil", "Профиль", "ประวัติโดยย่อ"}},
    {"EFontWeight", 0, {"w200", "w200", "w200", "W200"}},
    {"EFontFamily", 1, {"Roboto", "Roboto", "Roboto", "หุ่นยนต์"}},
    {"EBlendMode", 3, {"Overlay", "", "Перекрытие", ""}},
};

TEST_F(EnumTest, NamesFollowTheLanguageWithEmptyNamesKeptEmpty) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    switchLanguage(kLanguages[i].first);
    for (const NameSample& sample : kNameSamples) {
      EXPECT_EQ(zym::ZymEnum::fromValue(typeNamed(sample.type), sample.value)->name(),
                QString::fromUtf8(sample.names[i]))
          << sample.type << " " << sample.value << " " << kLanguages[i].second;
    }
  }
}

struct UnknownSample {
  const char* type;
  std::int64_t stored;
  std::int64_t readAs;
};

// Integers without a value read as the value 0.
const UnknownSample kUnknownSamples[] = {
    {"EMatchStatus", 99, 0},       {"EMatchStatus", 7, 0},        {"EMatchEventType", 22, 0},
    {"EMatchEventType", 23, 0},    {"ESseCommandType", 17, 0},    {"EPhotoContentType", 4, 0},
    {"EPhotoContentType", 6, 0},   {"EFeedbackStatus", 1, 0},     {"ELinkTrustLevel", 1, 0},
    {"EAchievementValue", 15, 0},  {"ETypeOfBanner", 46, 0},      {"EPositionOnTheField", 20, 0},
    {"EAchievementValue", 30, 30}, {"ELinkTrustLevel", 100, 100}, {"EFeedbackStatus", 2, 2},
};

TEST_F(EnumTest, IntegerWithoutValueReadsAsValueZero) {
  for (const UnknownSample& sample : kUnknownSamples) {
    EXPECT_EQ(zym::ZymEnum::fromValue(typeNamed(sample.type), sample.stored)->value(),
              sample.readAs)
        << sample.type << " " << sample.stored;
  }
  EXPECT_EQ(EMatchEventType::fromValue(22)->name(), QStringLiteral("Not selected"));
  EXPECT_TRUE(EAchievementValue::fromValue(30)->is(EAchievementValue::Code::rare));
}

TEST_F(EnumTest, PaymentPurposeWithoutValueZeroKeepsAnUnknownInteger) {
  EXPECT_EQ(EPaymentPurpose::getAllValues().size(), 1u);
  EXPECT_TRUE(EPaymentPurpose::fromValue(1)->equal(*EPaymentPurpose::feeTournamentRegistration()));
  for (const std::int64_t stored : {0, 2}) {
    const auto read = EPaymentPurpose::fromValue(stored);
    EXPECT_EQ(read->value(), stored);
    EXPECT_TRUE(read->name().isEmpty());
  }
}

TEST_F(EnumTest, UnregisteredEnumerationCannotBeRead) {
  const testsupport::ScopedDataContext empty;  // nothing registered
  EXPECT_THROW((void)EMatchStatus::fromValue(5), zym::ZymDataException);
  EXPECT_THROW((void)EPaymentPurpose::fromValue(1), zym::ZymDataException);
}

TEST_F(EnumTest, ValuesCompareByTypeAndInteger) {
  const auto first = EMatchStatus::over();
  const auto second = EMatchStatus::fromValue(5);
  EXPECT_TRUE(first->equal(*second));
  EXPECT_EQ(first->hashCode(), second->hashCode());
  EXPECT_FALSE(EMatchStatus::notStarted()->equal(*first));
  // The same integer in another enumeration is another value; the name plays no part.
  EXPECT_FALSE(EMatchStatusIndividual::notStarted()->equal(*EMatchStatus::notStarted()));
  EXPECT_TRUE(EDayOfWeek(6, QString()).equal(*EDayOfWeek::sunday()));
  EXPECT_EQ(first->toString(), QStringLiteral("Finished"));
}

TEST_F(EnumTest, ValueGettersShareOneObjectPerValueAndLanguage) {
  const auto english = ECoHostStatus::accepted();
  EXPECT_EQ(ECoHostStatus::accepted().get(), english.get());
  useContextLanguage(Language::russian);
  const auto russian = ECoHostStatus::accepted();
  EXPECT_NE(russian.get(), english.get());
  EXPECT_TRUE(russian->equal(*english));
  EXPECT_EQ(EMatchStatus::over()->name(), QStringLiteral("Итог матча"));
  useContextLanguage(Language::english);
  EXPECT_EQ(ECoHostStatus::accepted().get(), english.get());
  EXPECT_EQ(EMatchStatus::over()->name(), QStringLiteral("Finished"));
  // The registry keeps objects of its own, which it hands out for change.
  EXPECT_NE(ECoHostStatus::fromValue(english->value()).get(), english.get());
}

TEST_F(EnumTest, GradeValuesAreOneObjectInEveryLanguageSharedWithTheRegistry) {
  const auto aPlus = EGrade::aPlus();
  EXPECT_EQ(EGrade::aPlus().get(), aPlus.get());
  EXPECT_EQ(EGrade::fromValue(11).get(), aPlus.get());
  switchLanguage(Language::thai);
  EXPECT_EQ(EGrade::aPlus().get(), aPlus.get());
  EXPECT_EQ(EGrade::fromValue(11).get(), aPlus.get());
  EXPECT_EQ(EGrade::sPlus()->name(), QStringLiteral("S+"));
  EXPECT_EQ(EGrade::fromValue(0)->name(), QStringLiteral("D-"));
}

TEST_F(EnumTest, RegistrationOrderMayDifferFromIntegerOrder) {
  std::vector<std::int64_t> integers;
  for (const auto& value : EPhotoContentType::getAllValues()) integers.push_back(value->value());
  EXPECT_EQ(integers, (std::vector<std::int64_t>{0, 11, 1, 2, 3, 5, 7, 8, 9, 10, 12, 13}));
  EXPECT_EQ(EPhotoContentType::getAllValues()[1]->name(), QStringLiteral("Player profile photo"));
}

TEST_F(EnumTest, KeywordIdentifiersCarryATrailingUnderscore) {
  EXPECT_EQ(EObjectAccessType::private_()->value(), 0);
  EXPECT_TRUE(EObjectAccessType::fromValue(1)->is(EObjectAccessType::Code::public_));
  EXPECT_EQ(EApprovalStep::auto_()->value(), 0);
  EXPECT_EQ(EEmployeeRole::operator_()->name(), QStringLiteral("Operator"));
  // A value without an identifier of its own got one; the registry has it under its integer.
  EXPECT_EQ(ESocialPostVisibility::private_()->value(), 1);
  EXPECT_TRUE(EMatchEventType::fromValue(15)->is(EMatchEventType::Code::ownGoal));
}

TEST_F(EnumTest, PrototypeIsValueZeroWithoutName) {
  const auto prototype = client().getNewObjectByTypeName(QStringLiteral("ETournamentRound"));
  const auto* value = dynamic_cast<const ETournamentRound*>(prototype.get());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->value(), 0);
  EXPECT_TRUE(value->name().isEmpty());
  EXPECT_EQ(value->typeName(), QStringLiteral("ETournamentRound"));
}

// ---- Language of the names --------------------------------------------------------------

struct LanguageCase {
  std::optional<Language> context;
  std::optional<QString> rootLocale;
  const char* overName;
};

TEST_F(EnumTest, LanguageComesFromTheContextElseFromTheRootLocale) {
  const LanguageCase cases[] = {
      {Language::malay, QStringLiteral("en"), "Tamat"},
      {Language::thai, std::nullopt, "ที่เสร็จเรียบร้อย"},
      {std::nullopt, QStringLiteral("en_US"), "Finished"},
      {std::nullopt, QStringLiteral("ms-MY"), "Tamat"},
      {std::nullopt, QStringLiteral("th_TH"), "ที่เสร็จเรียบร้อย"},
      {std::nullopt, QStringLiteral("pt"), "Итог матча"},
      {std::nullopt, QStringLiteral("in_ID"), "Итог матча"},
      {std::nullopt, std::nullopt, "Итог матча"},
  };
  for (const LanguageCase& c : cases) {
    enum_localization::setLocalizationSource({.contextLocalization = [c] { return c.context; },
                                              .rootLocale = [c] { return c.rootLocale; }});
    EXPECT_EQ(EMatchStatus::over()->name(), QString::fromUtf8(c.overName))
        << c.rootLocale.value_or(QStringLiteral("<none>")).toStdString();
  }
  enum_localization::setLocalizationSource({});
  EXPECT_EQ(EMatchStatus::over()->name(), QStringLiteral("Итог матча"));
}

TEST_F(EnumTest, SupportedLocaleKeepsSupportedLocalesAndOtherwiseGivesRussian) {
  EXPECT_EQ(enum_localization::supportedLocale(QStringLiteral("en_US")), QStringLiteral("en_US"));
  EXPECT_EQ(enum_localization::supportedLocale(QStringLiteral("TH")), QStringLiteral("TH"));
  EXPECT_EQ(enum_localization::supportedLocale(QStringLiteral("pt_BR")), QStringLiteral("ru"));
  EXPECT_EQ(enum_localization::supportedLocale(std::nullopt), QStringLiteral("ru"));
}

TEST_F(EnumTest, RegistryFollowsTheLanguageOnlyAfterARefresh) {
  useContextLanguage(Language::russian);
  EXPECT_EQ(EMatchStatus::over()->name(), QStringLiteral("Итог матча"));
  EXPECT_EQ(EMatchStatus::fromValue(5)->name(), QStringLiteral("Finished"));

  client().setNavigationContextProbe([] { return false; });
  client().initializeEnums();
  EXPECT_EQ(EMatchStatus::getAllValues()[5]->name(), QStringLiteral("Finished"));

  client().setNavigationContextProbe([] { return true; });
  client().initializeEnums();
  EXPECT_EQ(EMatchStatus::getAllValues()[5]->name(), QStringLiteral("Итог матча"));
  EXPECT_EQ(EMatchStatus::getAllValues().size(), 7u);
}

// ---- Enumeration fields of records -----------------------------------------------------------

class TestFixture final : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>(QStringLiteral("id")), true);
    addField(std::make_shared<zym::ZymDataEnumReferenceField>(
        QStringLiteral("status"), zym::ZymItemType::of<EMatchStatus>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("TestFixture"); }
  [[nodiscard]] QString apiRequestItems() const override {
    return QStringLiteral("/Api/TestFixture");
  }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<TestFixture>();
  }
  [[nodiscard]] std::shared_ptr<EMatchStatus> status() const {
    return getReferentAs<EMatchStatus>(QStringLiteral("status"));
  }
};

TEST_F(EnumTest, EnumerationFieldStoresTheIntegerAndReadsTheValue) {
  client().registerDataItem(std::make_shared<TestFixture>());
  auto fixture = std::make_shared<TestFixture>();
  EXPECT_TRUE(fixture->status()->is(EMatchStatus::Code::notStarted));

  fixture->setFieldValue(QStringLiteral("status"), EMatchStatus::fromValue(5));
  EXPECT_EQ(fixture->intValue(QStringLiteral("status")), 5);
  EXPECT_TRUE(fixture->status()->equal(*EMatchStatus::over()));

  fixture->setFieldValue(QStringLiteral("status"), 99);
  EXPECT_TRUE(fixture->status()->is(EMatchStatus::Code::notStarted));
  EXPECT_EQ(fixture->status()->name(), QStringLiteral("Not started"));
}

}  // namespace
