// The registry that registerAllRecordTypes fills must say exactly what the committed schema
// says: every type, in the committed order, with its endpoint, fields, options, key,
// predefined ids and per-type flags.
#include "tests/model/generated/registered_model.h"

#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_enum.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace modeltest {
namespace {

using nlohmann::json;

json readSchema(const char* file) {
  std::ifstream in(std::string(ZELVARO_MODEL_SCHEMA_DIR) + "/" + file);
  return json::parse(in);
}

QString q(const json& text) { return QString::fromStdString(text.get<std::string>()); }

// The schema leaves out values equal to their defaults; a type without "base" has none.
std::string baseOf(const json& type) { return type.value("base", "ZymDataItem"); }

const char* kindWord(zym::ZymFieldKind kind) {
  switch (kind) {
    case zym::ZymFieldKind::string:
      return "String";
    case zym::ZymFieldKind::integer:
      return "Int";
    case zym::ZymFieldKind::real:
      return "Double";
    case zym::ZymFieldKind::date:
      return "Date";
    case zym::ZymFieldKind::binary:
      return "Binary";
    case zym::ZymFieldKind::boolean:
      return "Bool";
    case zym::ZymFieldKind::reference:
      return "Reference";
    case zym::ZymFieldKind::untypedReference:
      return "UntypedReference";
    case zym::ZymFieldKind::enumReference:
      return "EnumReference";
    case zym::ZymFieldKind::referenceList:
      return "ReferenceList";
  }
  return "?";
}

class SchemaConformance : public RegisteredModel {
 protected:
  void SetUp() override {
    RegisteredModel::SetUp();
    schema = readSchema("records.json");
    order = readSchema("registration_order.json");
    for (const json& type : schema["types"]) types[type["name"].get<std::string>()] = type;
    const json written = readSchema("handwritten.json");
    for (const json& name : written["types"]) {
      handwritten.insert(name.get<std::string>());
    }
  }

  // Fields a type registers: those of its declared ancestors first.
  [[nodiscard]] std::vector<json> allFields(const std::string& name) const {
    const json& type = types.at(name);
    std::vector<json> fields;
    if (baseOf(type) != "ZymDataItem") fields = allFields(baseOf(type));
    for (const json& field : type["fields"]) fields.push_back(field);
    return fields;
  }

  json schema;
  json order;
  std::map<std::string, json> types;
  // Classes written by hand may give a text form of their own.
  std::set<std::string> handwritten;
};

TEST_F(SchemaConformance, RegistersEveryRecordTypeInTheCommittedOrder) {
  const auto registered = client().registeredDataItems();
  ASSERT_GE(registered.size(), order["records"].size());
  ASSERT_EQ(order["records"].size(), types.size());
  QStringList names;
  for (std::size_t i = 0; i < order["records"].size(); ++i) {
    names << zym::ZymItemType::ofInstance(*registered[i]).name();
  }
  QStringList expected;
  for (const json& name : order["records"]) expected << q(name);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(model::recordTypeRegistrationOrder(), expected);
}

TEST_F(SchemaConformance, EveryTypeHasItsServerNameEndpointFactoryKeyAndProvider) {
  for (const auto& [name, type] : types) {
    SCOPED_TRACE(name);
    const zym::ZymItemType itemType = client().getTypeByName(QString::fromStdString(name));
    const zym::ZymDataItemPtr record = client().getNewObject(itemType);
    EXPECT_EQ(zym::ZymItemType::ofInstance(*record).name(), QString::fromStdString(name));
    EXPECT_EQ(record->typeName(), q(type["typeName"]));
    EXPECT_EQ(record->apiRequestItems(), q(type["endpoint"]));
    EXPECT_EQ(record->apiPostItems(), q(type["endpoint"]) + "/Post");
    EXPECT_EQ(record->remoteProvider(), provider);
    EXPECT_EQ(client().getTypeByServerName(q(type["typeName"])), itemType);

    QString key;
    for (const json& field : allFields(name)) {
      if (field.value("primaryKey", false)) key = q(field["name"]);
    }
    EXPECT_EQ(record->primaryKeyField(), key);
    EXPECT_FALSE(key.isEmpty());
  }
}

TEST_F(SchemaConformance, FieldListsFollowTheSchemaInOrderWithKindsAndOptions) {
  int total = 0;
  for (const auto& [name, type] : types) {
    SCOPED_TRACE(name);
    total += static_cast<int>(type["fields"].size());
    const zym::ZymFieldList& list =
        client().getFieldList(client().getTypeByName(QString::fromStdString(name)));
    const std::vector<json> expected = allFields(name);
    ASSERT_EQ(list.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < list.size(); ++i) {
      const zym::ZymDataField& field = *list.at(i);
      const json& want = expected[static_cast<std::size_t>(i)];
      SCOPED_TRACE(want["name"].get<std::string>());
      EXPECT_EQ(field.name(), q(want["name"]));
      EXPECT_EQ(std::string(kindWord(field.kind())), want["kind"].get<std::string>());
      EXPECT_TRUE(field.presentation().isEmpty());
      if (const auto* text = dynamic_cast<const zym::ZymDataStringField*>(&field)) {
        EXPECT_EQ(text->maxLength(), want.value("maxLength", 0));
      }
      if (const auto* real = dynamic_cast<const zym::ZymDataDoubleField*>(&field)) {
        EXPECT_EQ(real->decimals(), want["decimals"].get<int>());
      }
      if (const auto* date = dynamic_cast<const zym::ZymDataDateField*>(&field)) {
        const std::string form = want["dateForm"];
        EXPECT_EQ(date->hasDatePart(), form != "timeOnly");
        EXPECT_EQ(date->hasTimePart(), form != "dateOnly");
      }
      if (const auto* untyped = dynamic_cast<const zym::ZymDataUntypedReferenceField*>(&field)) {
        const QString expectedDefault = q(want["defaultType"]);
        EXPECT_EQ(untyped->defaultReferentType().name(), expectedDefault);
      } else if (const auto* reference =
                     dynamic_cast<const zym::ZymDataBaseReferenceField*>(&field)) {
        EXPECT_EQ(reference->referentType().name(), q(want["target"]));
      }
    }
  }
  // Inherited fields are counted once, with the type that declares them.
  EXPECT_EQ(total, 3110);
}

TEST_F(SchemaConformance, EveryReferenceTargetAndEnumerationResolvesToARegisteredType) {
  for (const auto& [name, type] : types) {
    for (const auto& field :
         client().getFieldList(client().getTypeByName(QString::fromStdString(name)))) {
      SCOPED_TRACE(name + "." + field->name().toStdString());
      if (const auto* untyped =
              dynamic_cast<const zym::ZymDataUntypedReferenceField*>(field.get())) {
        EXPECT_TRUE(untyped->defaultReferentType().isBaseRecordType() ||
                    client().isRegistered(untyped->defaultReferentType()));
      } else if (field->kind() == zym::ZymFieldKind::enumReference) {
        const auto& enumeration =
            static_cast<const zym::ZymDataBaseReferenceField&>(*field).referentType();
        EXPECT_TRUE(zym::ZymEnum::hasValues(enumeration)) << enumeration.name().toStdString();
      } else if (const auto* reference =
                     dynamic_cast<const zym::ZymDataBaseReferenceField*>(field.get())) {
        EXPECT_TRUE(client().isRegistered(reference->referentType()));
      }
    }
  }
}

TEST_F(SchemaConformance, PredefinedIdsAreRegisteredInOrderAndAccessorsBuildThem) {
  int withPredefined = 0;
  for (const auto& [name, type] : types) {
    QStringList expected;
    for (const json& record : type.value("predefined", json::array())) expected << q(record["id"]);
    const auto itemType = client().getTypeByName(QString::fromStdString(name));
    EXPECT_EQ(client().getPredefinedList(itemType), expected) << name;
    withPredefined += expected.isEmpty() ? 0 : 1;
  }
  EXPECT_EQ(withPredefined, 8);
}

TEST_F(SchemaConformance, TextFormsAndPerTypeFlagsFollowTheSchema) {
  for (const auto& [name, type] : types) {
    SCOPED_TRACE(name);
    const zym::ZymDataItemPtr record =
        client().getNewObjectByTypeName(QString::fromStdString(name));
    const bool hasName = record->findField("name") != nullptr;
    if (hasName) record->setFieldValue("name", QStringLiteral("Östra"));
    // A derived declaration keeps the text form of the one it derives from.
    const json& textForm =
        type.contains("toString") || baseOf(type) == "ZymDataItem" ? type : types.at(baseOf(type));
    if (textForm.contains("toString")) {
      const std::string suffix = textForm["toString"].value("suffix", "");
      EXPECT_EQ(record->toString(), "Östra" + QString::fromStdString(suffix));
    } else if (hasName && !handwritten.contains(name)) {
      EXPECT_NE(record->toString(), "Östra");
    }
    const bool inheritsExtensible =
        type.contains("extensible") ||
        (baseOf(type) != "ZymDataItem" && types.at(baseOf(type)).contains("extensible"));
    EXPECT_EQ(record->isExtensible(), inheritsExtensible);
    if (inheritsExtensible) {
      EXPECT_EQ(record->additionalDataField(), "additionalProperties");
      EXPECT_EQ(record->extensionTypeField(), "extensionType");
    }
    EXPECT_EQ(record->postItemsSeparately(), type.value("postItemsSeparately", false));
    EXPECT_EQ(record->createOnServer(), type.value("createOnServer", false));
  }
}

}  // namespace
}  // namespace modeltest
