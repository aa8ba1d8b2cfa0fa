#pragma once

#include "tests/support/declared_record.h"

// Record types the server tests register: teams with a city reference, a founding date and
// a table part of player rows that reference players.

#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "data_framework/records/zym_data_item.h"

#include <memory>

namespace backendtest {

template <class Self>
using Declared = testsupport::DeclaredRecord<Self>;

class TestCity final : public Declared<TestCity> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("TestCity"); }
};

class TestPlayer final : public Declared<TestPlayer> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataReferenceField>("cityId", zym::ZymItemType::of<TestCity>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("TestPlayer"); }
};

class TestSquadRow final : public Declared<TestSquadRow> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("ownerId"));
    addField(std::make_shared<zym::ZymDataReferenceField>("playerId",
                                                          zym::ZymItemType::of<TestPlayer>()));
    addField(std::make_shared<zym::ZymDataIntField>("number"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("TestSquadRow"); }
};

class TestTeam final : public Declared<TestTeam> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataIntField>("rank"));
    addField(std::make_shared<zym::ZymDataDateField>("founded"));
    addField(std::make_shared<zym::ZymDataReferenceField>("cityId", zym::ZymItemType::of<TestCity>()));
    addField(std::make_shared<zym::ZymDataReferenceListField>(
        "squad", zym::ZymItemType::of<TestSquadRow>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("TestTeam"); }
};

// With the server's own registry: each server starts with none.
inline void registerTestTypes(backend::LocalBackend& server) {
  server.registerTypes([](zym::ZymDataClient& registry) {
    registry.registerDataItem(std::make_shared<TestCity>());
    registry.registerDataItem(std::make_shared<TestPlayer>());
    registry.registerDataItem(std::make_shared<TestSquadRow>());
    registry.registerDataItem(std::make_shared<TestTeam>());
  });
}

}  // namespace backendtest
