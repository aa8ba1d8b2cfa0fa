#include "tests/model/generated/registered_model.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"

#include "backend/local_backend.h"
#include "model/live_settings.h"
#include "platform/runtime/errors.h"
#include "tests/model/generated/served_model.h"

namespace {

using json = nlohmann::ordered_json;
const QString kOwner = QStringLiteral("0b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10");
const QString kSettings = QStringLiteral("1b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a11");

class LiveSettingsRecords : public modeltest::ServedModel {};

// The argument error a layer of these parts raises, or "" when it is accepted.
std::string layerError(const QString& ownerId, std::optional<QString> settingsId,
                       const json& values) {
  try {
    const model::LiveSettingsLayer layer({model::LiveSettingsScope::match, ownerId}, settingsId,
                                         values);
  } catch (const runtime::ArgumentError& error) {
    return error.what();
  }
  return {};
}

TEST_F(LiveSettingsRecords, LayersKeepProvenanceAndPrimitiveValuesOnly) {
  const std::string provenance = "Settings provenance requires owner and settings IDs";
  const std::string primitive = "Settings snapshots contain primitive values only";
  const struct {
    QString owner;
    std::optional<QString> settings;
    json values;
    std::string error;
  } cases[] = {
      {kOwner, kSettings, json{{"a", 1}, {"b", true}, {"c", "x"}, {"d", nullptr}}, ""},
      {kOwner, kSettings, json{{"a", 1.5}}, primitive},
      {kOwner, kSettings, json{{"a", json::array()}}, primitive},
      {kOwner, kSettings, json{{"a", json::object()}}, primitive},
      {kOwner, QString(), json::object(), provenance},
      {kOwner, std::nullopt, json::object(), provenance},
      {"00000000-0000-0000-0000-000000000000", kSettings, json::object(), provenance},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layerError(c.owner, c.settings, c.values), c.error) << c.values.dump();
  }
  json values{{"ownerId", kOwner.toStdString()}, {"startPlayListPolicy", 2}};
  const model::LiveSettingsLayer layer({model::LiveSettingsScope::tournament, kOwner}, kSettings,
                                       values);
  values["startPlayListPolicy"] = 3;
  EXPECT_EQ(std::get<std::int64_t>(layer.values().value("startPlayListPolicy")), 2);
  EXPECT_EQ(layer.storedOwnerId(), kOwner);
}

TEST_F(LiveSettingsRecords, ARuntimeRecordIsNeverWritten) {
  auto effective = std::make_shared<model::LiveSettings>();
  effective->newRecord();
  effective->runtime = true;
  EXPECT_THROW(testsupport::runTask(effective->post()), runtime::StateError);
  EXPECT_THROW((void)effective->toJson(), runtime::StateError);
  EXPECT_TRUE(server.requestsTo("/Api/LiveSettings/Post").empty());

  server.putRecord("LiveSettings", {{"id", kSettings.toStdString()}, {"name", "stored"}});
  // As read from the server.
  auto stored = std::make_shared<model::LiveSettings>();
  stored->fromJson(*server.record("LiveSettings", kSettings));
  stored->setName("renamed");
  testsupport::runTask(stored->post());
  EXPECT_EQ(server.record("LiveSettings", kSettings)->value("name", ""), "renamed");
}

TEST_F(LiveSettingsRecords, HierarchyResolvesOnceIntoARuntimeRecord) {
  const model::LiveSettingsOwner match{model::LiveSettingsScope::match, kOwner};
  const model::LiveSettingsOwner organizer{model::LiveSettingsScope::organizer, kSettings};
  std::vector<model::LiveSettingsLayer> layers{
      model::LiveSettingsLayer(match, kSettings, json{{"name", "match"}})};
  const model::LiveSettingsHierarchy unresolved(match, {match, organizer}, layers);
  EXPECT_EQ(unresolved.effectiveSettings(), nullptr);

  int resolutions = 0;
  model::setLiveSettingsResolver([&](const std::vector<model::LiveSettingsLayer>& given) {
    ++resolutions;
    auto merged = std::make_shared<model::LiveSettings>();
    merged->setName(std::get<QString>(given.front().values().value("name")));
    return merged;
  });
  const model::LiveSettingsHierarchy hierarchy(match, {match, organizer}, layers);
  model::setLiveSettingsResolver({});
  ASSERT_NE(hierarchy.effectiveSettings(), nullptr);
  EXPECT_EQ(hierarchy.effectiveSettings()->name(), QStringLiteral("match"));
  EXPECT_TRUE(hierarchy.effectiveSettings()->runtime);
  EXPECT_EQ(resolutions, 1);
  EXPECT_EQ(hierarchy.chain().size(), 2u);
  EXPECT_EQ(hierarchy.chain()[1], organizer);
  EXPECT_THROW(testsupport::runTask(hierarchy.effectiveSettings()->post()), runtime::StateError);
}

TEST_F(LiveSettingsRecords, GroupsAndExceptionTexts) {
  EXPECT_EQ(model::liveSettingsPolicyField(model::LiveSettingsGroup::additionalStats),
            QStringLiteral("additionalEventDisplayMode"));
  EXPECT_EQ(model::liveSettingsPolicyField(model::LiveSettingsGroup::lineups),
            QStringLiteral("lineupsDuringMatchPolicy"));
  EXPECT_EQ(model::LiveSettingsRuntimeResolutionException(
                model::LiveSettingsGroup::placement,
                model::LiveSettingsResolutionIssue::unsupportedPolicy)
                .toString(),
            QStringLiteral("LiveSettingsRuntimeResolutionException(placement, unsupportedPolicy)"));
  EXPECT_EQ(model::LiveSettingsSaveException(model::LiveSettingsSaveFailure::denied).toString(),
            QStringLiteral("LiveSettingsSaveException(denied)"));
  EXPECT_EQ(
      model::LiveSettingsReadException(model::LiveSettingsReadFailure::tooManyAncestors).toString(),
      QStringLiteral("LiveSettingsReadException(tooManyAncestors)"));
}

}  // namespace
