// A sample of declarations from every area of the model, written out by hand: the fields in
// order with their kinds and targets (or options), and the number of fields. A field is
// "name Kind detail": the target or default type of a reference, the enumeration, the row
// type, the decimals of a Double, the form of a Date, "key" for the primary key, a number
// for a String's maximum length.
#include "tests/model/generated/registered_model.h"

#include "data_framework/records/zym_data_field.h"

#include <QString>
#include <QStringList>

namespace modeltest {
namespace {

struct Sample {
  const char* type;
  const char* endpoint;
  int fieldCount;
  // The leading fields (all of them for small types).
  QStringList fields;
};

QString describe(const zym::ZymDataField& field, const QString& key) {
  QString out = field.name() + ' ';
  switch (field.kind()) {
    case zym::ZymFieldKind::string: {
      out += "String";
      const int limit = static_cast<const zym::ZymDataStringField&>(field).maxLength();
      if (field.name() == key) out += " key";
      if (limit != 0) out += ' ' + QString::number(limit);
      return out;
    }
    case zym::ZymFieldKind::integer:
      return out + "Int";
    case zym::ZymFieldKind::boolean:
      return out + "Bool";
    case zym::ZymFieldKind::binary:
      return out + "Binary";
    case zym::ZymFieldKind::real:
      return out + "Double " +
             QString::number(static_cast<const zym::ZymDataDoubleField&>(field).decimals());
    case zym::ZymFieldKind::date: {
      const auto& date = static_cast<const zym::ZymDataDateField&>(field);
      return out + "Date " +
             (date.hasDatePart() && date.hasTimePart() ? "dateTime"
              : date.hasDatePart()                     ? "dateOnly"
                                                       : "timeOnly");
    }
    case zym::ZymFieldKind::untypedReference:
      return out + "UntypedReference " +
             static_cast<const zym::ZymDataUntypedReferenceField&>(field)
                 .defaultReferentType()
                 .name();
    case zym::ZymFieldKind::reference:
      out += "Reference ";
      break;
    case zym::ZymFieldKind::enumReference:
      out += "EnumReference ";
      break;
    case zym::ZymFieldKind::referenceList:
      out += "ReferenceList ";
      break;
  }
  return out + static_cast<const zym::ZymDataBaseReferenceField&>(field).referentType().name();
}

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = {
      {"Tournament",
       "/Api/Tournament",
       95,
       {"id String key",
        "name String",
        "shortName String",
        "dateCreated Date dateTime",
        "dateLastChanged Date dateTime",
        "cityId Reference CityItem",
        "stadiumId Reference StadiumItem",
        "tournamentType EnumReference ETournamentType",
        "clubType EnumReference EClubType",
        "lastStageId Reference TournamentStage",
        "organizerId Reference CompanyItem",
        "mainTournamentId Reference Tournament",
        "isMainTournament Bool",
        "previousTournamentId Reference Tournament",
        "regularTournamentId Reference RegularTournament",
        "seasonId Reference SeasonItem",
        "timeZoneId Reference TimeZoneItem",
        "timeZoneHours Double 2",
        "timeZoneHoursIsSet Bool",
        "languageId Reference LanguageItem",
        "dateStarted Date dateOnly",
        "dateEnded Date dateOnly"}},
      {"TournamentStage",
       "/Api/TournamentStage",
       33,
       {"id String key", "cityId Reference CityItem", "date Date dateTime",
        "dateStarted Date dateOnly", "dateEnded Date dateOnly",
        "status EnumReference ETournamentStatus", "firstRound EnumReference ETournamentRound",
        "ruleSetId Reference RuleSetItem", "totalTeams Int", "groupCount Int", "comment String",
        "roundCount Int", "name String"}},
      {"PlayerItem",
       "/Api/PlayerItem",
       43,
       {"id String key", "userId Reference UserItem", "playerUserId Reference UserItem",
        "firstName String", "lastName String", "secondName String", "dateOfBirth Date dateOnly",
        "tShirtNumber Int", "height Int", "weight Int", "mainTeamId Reference TeamItem",
        "phone String", "position EnumReference EPositionOnTheField"}},
      {"AccessRightsRegistry",
       "/Api/AccessRightsRegistry",
       6,
       {"id String key", "causingRequestId Reference AccessRequest", "userId String",
        "accessedObjectId UntypedReference MatchItem", "accessRights EnumReference EAccessRights",
        "isOn Bool"}},
      {"AcademyProfileItemGroundsTable",
       "/Api/AcademyProfileItemGroundsTable",
       4,
       {"id String key", "ownerId UntypedReference AcademyProfileItem", "orderNumber Int",
        "stadiumId Reference StadiumItem"}},
      {"AchievementItem",
       "/Api/AchievementItem",
       11,
       {"id String key", "date Date dateTime", "achievementTypeId Reference AchievementType",
        "achievementOwnerId UntypedReference TeamItem", "isDone Bool",
        "progressPercentage Double 2", "rewardingId UntypedReference TeamItem",
        "dateEvaluated Date dateTime", "dateEvaluateRequested Date dateTime",
        "achievementValue EnumReference EAchievementValue", "deleteDate Date dateTime"}},
      {"AutomationAuditEntry",
       "/Api/AutomationAuditEntry",
       12,
       {"id String key", "sessionId String", "userId Reference UserItem",
        "action EnumReference EAutomationAction", "entityId String", "entityType String 64",
        "exchangeId String", "dateCreated Date dateTime",
        "beforeSnapshotId Reference ObjectHistory", "afterSnapshotId Reference ObjectHistory",
        "shortDetailsJson String", "rolledBack Bool"}},
      {"ActionsRequiredOnAppStart",
       "/Api/ActionsRequiredOnAppStart",
       11,
       {"id String key", "name String", "description String", "payload String", "route String",
        "dateCreated Date dateTime", "dateCompleted Date dateTime",
        "actionType EnumReference EActionsOnAppStartType", "dateExpires Date dateTime",
        "notificationTime Date timeOnly", "tournamentId Reference Tournament"}},
      {"EmployeePosition",
       "/Api/EmployeePosition",
       5,
       {"id String key", "name String", "organizationId Reference CompanyItem",
        "employeeRole EnumReference EEmployeeRole", "rightsSet Int"}},
      {"CompanyPageItemHeader",
       "/Api/CompanyPageItemHeader",
       4,
       {"id String key", "ownerId UntypedReference CompanyPageItem",
        "widgetId Reference CompanyWidget", "number Int"}},
      {"CompanyPageItemFooter",
       "/Api/CompanyPageItemFooter",
       4,
       {"id String key", "ownerId UntypedReference CompanyPageItem",
        "widgetId Reference CompanyWidget", "number Int"}},
      {"ChatItem",
       "/Api/Chat",
       9,
       {"id String key", "name String", "objectId UntypedReference MatchItem",
        "numberOfUnreadMessages Int", "authorId String",
        "participants ReferenceList ChatItemParticipantTable", "dateLastMessage Date dateTime",
        "lastMessageAuthorId Reference UserItem", "lastMessageText String"}},
      {"CoachWishTime",
       "/Api/CoachWishTime",
       8,
       {"id String key", "date Date dateTime", "ownerId UntypedReference StadiumRentTime",
        "coachId Reference CoachItem", "tournamentTeamId Reference TournamentTeam",
        "minIntervalMinutes Int", "matchesTable ReferenceList CoachWishTimeMatchesTable",
        "plannedMatchesTable ReferenceList CoachWishTimePlannedMatchesTable"}},
      {"ExchangeRules",
       "/Api/ExchangeRules",
       7,
       {"id String key", "name String", "objectType String", "lastExchangeDate Date dateTime",
        "periodicity Int", "priorityForClient Bool",
        "mergingRules ReferenceList ExchangeRulesMergingTable"}},
      {"CityItem",
       "/Api/CityItem",
       8,
       {"id String key", "name String", "regionId Reference RegionItem",
        "countryId Reference CountryItem", "latitude Double 8", "longitude Double 8",
        "pinInSearch Bool", "timeZoneId Reference TimeZoneItem"}},
      {"ComplaintDoc",
       "/Api/ComplaintDoc",
       6,
       {"id String key", "date Date dateTime", "userId String",
        "reason EnumReference EComplaintReason", "complaintObjectId UntypedReference MatchItem",
        "comment String"}},
      {"BroadcastItem",
       "/Api/BroadcastItem",
       8,
       {"id String key", "name String", "matchId Reference MatchItem", "isActive Bool",
        "showScoresUp Bool", "showScoresDown Bool", "showPlayList Bool", "screenCodes String"}},
      {"ExchangeTournamentStanding",
       "/Api/ExchangeTournamentStanding",
       8,
       {"id String key", "name String", "dateLoading Date dateTime", "dateParsing Date dateTime",
        "exchangeTournamentId Reference ExchangeTournament", "tournamentStageString String",
        "tournamentGroupString String", "table ReferenceList ExchangeTournamentStandingTable"}},
      {"TagItem",
       "/Api/TagItem",
       4,
       {"id String key", "name String", "ownerId UntypedReference MatchItem",
        "eventType EnumReference EMatchEventType"}},
      {"StadiumItemFieldsTable",
       "/Api/StadiumItemFieldsTable",
       4,
       {"id String key", "ownerId UntypedReference StadiumItem", "name String",
        "format EnumReference EFieldFormat"}},
      {"PaletteItem",
       "/Api/Palette",
       6,
       {"id String key", "name String", "paletteObjectId UntypedReference BannerItem",
        "colorTheme EnumReference EColorTheme", "colorTable ReferenceList PaletteItemColorTable",
        "mainColor String"}},
      {"MatchItemPenaltyTable",
       "/Api/MatchItemPenaltyTable",
       5,
       {"id String key", "ownerId Reference MatchItem", "teamId Reference TeamItem",
        "playerId Reference PlayerItem", "scored Bool"}},
      {"MatchEventTypeOverride",
       "/Api/MatchEventTypeOverride",
       9,
       {"id String key", "name String", "scopeId UntypedReference CompanyItem",
        "matchEventType EnumReference EMatchEventType",
        "matchEventAdditionalTypeId Reference MatchEventAdditionalType",
        "liveSecondsBeforeEvent Int", "liveSecondsAfterEvent Int",
        "liveSecondsBeforeEventEnable Bool", "liveSecondsAfterEventEnable Bool"}},
      {"SportsTypeFormatsTable",
       "/Api/SportsTypeFormatsTable",
       4,
       {"id String key", "ownerId UntypedReference SportsType", "rowNumber Int",
        "gameFormatId Reference GameFormatItem"}},
      {"MatchApplicationPlayerTable",
       "/Api/MatchApplicationPlayerTable",
       8,
       {"id String key", "ownerId Reference MatchApplication", "playerId Reference PlayerItem",
        "isStarting Bool", "tShirtNumber Int",
        "positionOnTheField EnumReference EPositionOnTheField", "played Bool", "isCaptain Bool"}},
      {"SeriesStats",
       "/Api/SeriesStats",
       6,
       {"id String key", "ownerId UntypedReference PlayerItem", "date Date dateTime",
        "numberOfMatches Int", "numberOfMatchesMax Int", "seriesType EnumReference ESeriesType"}},
      {"UrlToObjectItem",
       "/Api/UrlToObjectItem",
       6,
       {"id String key", "name String", "linkObjectId UntypedReference CompanyItem",
        "userId Reference UserItem", "scopeOrganizerId Reference CompanyItem", "isActive Bool"}},
      {"SseSubscription",
       "/Api/SseSubscription",
       7,
       {"id String key", "name String", "clientId String", "isActive Bool",
        "subscriptionObjectId UntypedReference MatchItem",
        "subscriptionType EnumReference ESseSubscriptionType", "lastPulse Date dateTime"}},
      {"SseCommand",
       "/Api/SseCommand",
       4,
       {"sessionId String key", "objectId UntypedReference MatchItem",
        "commandType EnumReference ESseCommandType", "turnOn Bool"}},
      {"TournamentStagePriorityRulesTable",
       "/Api/TournamentStagePriorityRulesTable",
       5,
       {"id String key", "ownerId Reference TournamentStage",
        "criteria EnumReference ETournamentStagePriorityCriteria", "priorityNumber Int",
        "isActive Bool"}},
      {"TournamentApplicationPlayerTable",
       "/Api/TournamentApplicationPlayerTable",
       8,
       {"id String key", "ownerId Reference TournamentApplication", "playerId Reference PlayerItem",
        "isStarting Bool", "positionOnTheField EnumReference EPositionOnTheField",
        "tShirtNumber Int", "dateJoined Date dateTime", "dateLeft Date dateTime"}},
      {"PaymentHistory",
       "/Api/PaymentHistory",
       5,
       {"id String key", "ownerId Reference PaymentDoc", "date Date dateTime",
        "userId Reference UserItem", "sum Double 2"}},
      {"StadiumRentTimeMatchesTable",
       "/Api/StadiumRentTimeMatchesTable",
       6,
       {"id String key", "ownerId UntypedReference StadiumRentTime", "dateBegin Date dateTime",
        "dateEnd Date dateTime", "stadiumId Reference StadiumItem", "stadiumField String"}},
      {"IndividualTournamentGroup",
       "/Api/IndividualTournamentGroup",
       5,
       {"id String key", "name String", "tournamentStageId Reference TournamentStage",
        "orderNumber Int", "teamTable ReferenceList IndividualTournamentGroupTeamTable"}},
      {"ScoutPlayerRatingRulesItem",
       "/Api/ScoutPlayerRatingRulesItem",
       6,
       {"id String key", "name String", "selectBestPlayersManually Bool",
        "table ReferenceList ScoutPlayerRatingRulesItemTable",
        "ownerId UntypedReference CompanyItem", "ratingStep Double 2"}},
      {"GradingRules",
       "/Api/GradingRules",
       9,
       {"id String key", "name String", "organizerId Reference CompanyItem", "version Int",
        "status EnumReference ESocialPostStatus", "activeSince Date dateTime",
        "thresholdTable ReferenceList GradingRulesThresholdTable",
        "bonusTable ReferenceList GradingRulesBonusTable",
        "subjectType EnumReference EGradingRulesSubjectType"}},
      {"UserItemPlayerProfiles",
       "/Api/UserItemPlayerProfiles",
       8,
       {"id String key", "ownerId UntypedReference UserItem", "playerId Reference PlayerItem",
        "trustLevel EnumReference ELinkTrustLevel", "linkSource EnumReference EPlayerLinkSource",
        "linkedAt Date dateTime", "confirmedAt Date dateTime", "confirmedById Reference UserItem"}},
      {"TransferHistory",
       "/Api/TransferHistory",
       6,
       {"id String key", "ownerId Reference TransferItem", "date Date dateTime",
        "teamId Reference TeamItem", "playerId Reference PlayerItem", "isTeamMember Bool"}},
      {"MergingDoc",
       "/Api/MergingDoc",
       9,
       {"id String key", "date Date dateTime", "mainObjectId UntypedReference PlayerItem",
        "mergingObjectId UntypedReference PlayerItem", "isDone Bool", "failedAttempts Int",
        "dateLastRequest Date dateTime", "dateLastMerge Date dateTime",
        "duplicateTable ReferenceList MergingDocDuplicateTable"}},
      {"RefereeItem",
       "/Api/RefereeItem",
       13,
       {"id String key", "name String", "firstName String", "lastName String", "secondName String",
        "email String", "phone String", "photoId Reference FileItem",
        "defaultRoleId Reference RefereeRoleItem", "userId Reference UserItem",
        "refereeCategory String", "birthDate Date dateOnly",
        "categoryId Reference RefereeCategory"}},
      {"SocialReaction",
       "/Api/SocialReaction",
       5,
       {"id String key", "date Date dateTime", "likedObjectId UntypedReference SocialPost",
        "userProfileId Reference SocialProfile", "userId Reference UserItem"}},
      {"ObjectValidationDoc",
       "/Api/ObjectValidationDoc",
       8,
       {"id String key", "date Date dateTime", "comment String",
        "validationObjectId UntypedReference Tournament", "hasIssues Bool", "ignoreIssues Bool",
        "dateValidated Date dateTime", "issuesTable ReferenceList ObjectValidationDocIssuesTable"}},
      {"OrganizerDashboardTournamentTable",
       "/Api/OrganizerDashboardTournamentTable",
       8,
       {"id String key", "ownerId UntypedReference OrganizerDashboard",
        "tournamentId Reference Tournament", "totalMatches Int", "totalMatchesWithIssues Int",
        "totalMatchDrafts Int", "lineupCoverage Double 2",
        "tournamentTable ReferenceList OrganizerDashboardTournamentTable"}},
      {"ModerationRequest",
       "/Api/ModerationRequest",
       11,
       {"id String key", "date Date dateTime", "userId Reference UserItem",
        "objectId UntypedReference ZymDataItem", "connectedObjectId UntypedReference ZymDataItem"}},
      {"BannerItemExtraElementTable",
       "/Api/BannerExtraElementTable",
       5,
       {"id String key", "ownerId Reference BannerItem",
        "elementObjectId UntypedReference PlayerItem",
        "teamHomeOrAwayType EnumReference ETeamHomeOrAway",
        "photoContentType EnumReference EPhotoContentType"}},
      {"BannerGroupItemImagesTable",
       "/Api/BannerGroupImagesTable",
       4,
       {"id String key", "ownerId UntypedReference BannerGroupItem",
        "bannerId Reference BannerItem", "imageId Reference FileItem"}},
      {"BannerThemeTemplateTable",
       "/Api/BannerThemeTemplateTable",
       5,
       {"id String key", "ownerId Reference BannerTheme", "bannerType EnumReference ETypeOfBanner",
        "templateId Reference BannerItem", "paletteId Reference PaletteItem"}},
      {"BannerItemElementTable",
       "/Api/BannerItemElementTable",
       63,
       {"id String key", "ownerId Reference BannerItem", "playerListId Reference BannerPlayerList",
        "elementObjectId UntypedReference PlayerItem", "x Double 2", "y Double 2", "x2 Double 2",
        "y2 Double 2"}},
      {"BannerObjectShape", "/Api/BannerObjectShape", 74, {}},
      {"CoachJobItem", "/Api/CoachJobItem", 2, {"id String key", "name String"}},
      {"RefereeCategory", "/Api/RefereeCategory", 2, {"id String key", "name String"}},
  };
  return all;
}

class DeclarationSamples : public RegisteredModel {};

TEST_F(DeclarationSamples, FieldsInOrderWithKindsAndTargets) {
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.type);
    const zym::ZymDataItemPtr record = client().getNewObjectByTypeName(sample.type);
    EXPECT_EQ(record->typeName(), sample.type);
    EXPECT_EQ(record->apiRequestItems(), sample.endpoint);
    const zym::ZymFieldList& list = record->fieldList();
    ASSERT_EQ(list.size(), sample.fieldCount);
    QStringList actual;
    for (int i = 0; i < sample.fields.size(); ++i) {
      actual << describe(*list.at(i), record->primaryKeyField());
    }
    EXPECT_EQ(actual, sample.fields);
  }
}

TEST_F(DeclarationSamples, ABannerKindListsTheElementFieldsFirstThenItsOwn) {
  const auto element = client().getNewObjectByTypeName("BannerItemElementTable");
  const auto shape = client().getNewObjectByTypeName("BannerObjectShape");
  const QStringList elementNames = element->fieldList().names();
  const QStringList shapeNames = shape->fieldList().names();
  EXPECT_EQ(shapeNames.mid(0, elementNames.size()), elementNames);
  EXPECT_EQ(
      shapeNames.mid(elementNames.size()),
      QStringList({"objectType", "numberOfVertices", "borderWidth", "color", "colorFromMaxAge",
                   "colorGradient", "colorGradientStart", "colorGradientEnd", "colorBorderGradient",
                   "colorBorderGradientStart", "colorBorderGradientEnd"}));
  EXPECT_EQ(shape->primaryKeyField(), "id");
  EXPECT_EQ(elementNames.last(), "blendMode");
}

TEST_F(DeclarationSamples, FileSubtypesShareTheFileFieldsUnderTheirOwnNames) {
  const auto file = client().getNewObjectByTypeName("FileItem");
  for (const char* name : {"ImageFileItem", "SvgFileItem"}) {
    SCOPED_TRACE(name);
    const auto subtype = client().getNewObjectByTypeName(name);
    EXPECT_EQ(subtype->fieldList().names(), file->fieldList().names());
    EXPECT_EQ(subtype->typeName(), name);
    EXPECT_EQ(subtype->apiRequestItems(), QStringLiteral("/Api/") + name);
    EXPECT_TRUE(subtype->postItemsSeparately());
    EXPECT_TRUE(subtype->isExtensible());
  }
  EXPECT_EQ(file->fieldList().size(), 36);
}

TEST_F(DeclarationSamples, EmailSendingConfigDeclaresItsOwnerBeforeItsKey) {
  const auto config = client().getNewObjectByTypeName("EmailSendingConfig");
  EXPECT_EQ(config->fieldList().names().mid(0, 2), QStringList({"ownerId", "id"}));
  EXPECT_EQ(config->primaryKeyField(), "id");
}

}  // namespace
}  // namespace modeltest
