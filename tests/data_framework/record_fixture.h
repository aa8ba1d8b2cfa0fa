#pragma once

#include "tests/support/declared_record.h"

// Record types of every field kind and a registry set up from scratch for each test.

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_field_usage.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace datetime {
inline void PrintTo(const DateTime& value, std::ostream* os) { *os << value.toIsoStdString(); }
}  // namespace datetime

namespace recordtest {

using json = nlohmann::ordered_json;

class MatchState final : public zym::ZymEnum {
 public:
  using ZymEnum::ZymEnum;
  static inline bool russian = false;
  static std::shared_ptr<MatchState> none() {
    return make<MatchState>(0, russian ? "Нет" : "None");
  }
  static std::shared_ptr<MatchState> live() {
    return make<MatchState>(1, russian ? "Идёт" : "Live");
  }
  static std::shared_ptr<MatchState> over() {
    return make<MatchState>(2, russian ? "Окончен" : "Over");
  }
  void initialize() override { setAllValues<MatchState>({none(), over(), live()}); }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("MatchState"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override { return none(); }
};

class Colour final : public zym::ZymEnum {
 public:
  using ZymEnum::ZymEnum;
  static std::shared_ptr<Colour> none() { return make<Colour>(0, "None"); }
  static std::shared_ptr<Colour> red() { return make<Colour>(1, "Red"); }
  void initialize() override { setAllValues<Colour>({none(), red()}); }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Colour"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override { return none(); }
};

template <class Self>
using Declared = testsupport::DeclaredRecord<Self>;

class City final : public Declared<City> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("City"); }
  [[nodiscard]] QString toString() const override { return stringValue("name"); }
};

class Team;

class Player final : public Declared<Player> {
 public:
  void initialize() override;
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Player"); }
};

class Team final : public Declared<Team> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name", 0, "Team name"));
    addField(std::make_shared<zym::ZymDataStringField>("code", 4));
    addField(std::make_shared<zym::ZymDataIntField>("rank"));
    addField(std::make_shared<zym::ZymDataDoubleField>("rating"));
    addField(std::make_shared<zym::ZymDataDoubleField>("latitude", 8));
    addField(std::make_shared<zym::ZymDataBoolField>("active"));
    addField(std::make_shared<zym::ZymDataDateField>("founded", true, false));
    addField(std::make_shared<zym::ZymDataDateField>("kickoff", false, true));
    addField(std::make_shared<zym::ZymDataDateField>("createdAt"));
    addField(std::make_shared<zym::ZymDataBinaryField>("logo"));
    addField(std::make_shared<zym::ZymDataReferenceField>("cityId", zym::ZymItemType::of<City>()));
    addField(std::make_shared<zym::ZymDataUntypedReferenceField>("ownerRef",
                                                                 zym::ZymItemType::of<City>()));
    addField(std::make_shared<zym::ZymDataUntypedReferenceField>(
        "anyRef", zym::ZymItemType::of<zym::ZymDataItem>()));
    addField(std::make_shared<zym::ZymDataEnumReferenceField>("status",
                                                              zym::ZymItemType::of<MatchState>()));
    addField(std::make_shared<zym::ZymDataReferenceListField>("players",
                                                              zym::ZymItemType::of<Player>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Team"); }
  [[nodiscard]] bool isFieldRequired(const QString& name) const override {
    return name == "name" || name == "rank" || name == "status" || name == "players";
  }
  [[nodiscard]] QString toString() const override { return stringValue("name"); }
  [[nodiscard]] zym::ZymDataTable<Player> players() { return {*this, "players"}; }
};

inline void Player::initialize() {
  addField(std::make_shared<zym::ZymDataStringField>("id"), true);
  addField(std::make_shared<zym::ZymDataReferenceField>("ownerId", zym::ZymItemType::of<Team>()));
  addField(std::make_shared<zym::ZymDataStringField>("name"));
  addField(std::make_shared<zym::ZymDataIntField>("number"));
}

// Extensible: rows of its type may be replaced by the type their "extensionType" names.
class FileRecord : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
    addField(std::make_shared<zym::ZymDataIntField>("width"));
    addField(std::make_shared<zym::ZymDataStringField>("additionalProperties"));
    addField(std::make_shared<zym::ZymDataStringField>("extensionType"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("FileRecord"); }
  [[nodiscard]] QString apiRequestItems() const override { return QStringLiteral("/Api/File"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<FileRecord>();
  }
  [[nodiscard]] QString id() const override { return stringValue("id"); }
  [[nodiscard]] bool isExtensible() const override { return true; }
  [[nodiscard]] QString additionalDataField() const override {
    return QStringLiteral("additionalProperties");
  }
  [[nodiscard]] QString extensionTypeField() const override {
    return QStringLiteral("extensionType");
  }
};

class ImageRecord final : public FileRecord {
 public:
  [[nodiscard]] QString typeName() const override { return QStringLiteral("ImageRecord"); }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<ImageRecord>();
  }
};

class Album final : public Declared<Album> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataReferenceField>("coverId",
                                                          zym::ZymItemType::of<FileRecord>()));
    addField(std::make_shared<zym::ZymDataReferenceListField>("files",
                                                              zym::ZymItemType::of<FileRecord>()));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Album"); }
};

// A type whose primary key is cut-proof although it has a maximum length.
class ShortCode final : public Declared<ShortCode> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("code", 4), true);
    addField(std::make_shared<zym::ZymDataStringField>("label", 4));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("ShortCode"); }
};

// No primary key: never cached, equal only to itself.
class Note final : public Declared<Note> {
 public:
  void initialize() override { addField(std::make_shared<zym::ZymDataStringField>("text")); }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("Note"); }
};

// Collects the framework's debug lines.
class PrintCapture final {
 public:
  PrintCapture() {
    previous_ = runtime::setPrintSink([this](const QString& line) { lines << line; });
  }
  ~PrintCapture() { runtime::setPrintSink(previous_); }
  PrintCapture(const PrintCapture&) = delete;
  PrintCapture& operator=(const PrintCapture&) = delete;
  [[nodiscard]] bool contains(const QString& text) const {
    for (const QString& line : lines) {
      if (line.contains(text)) return true;
    }
    return false;
  }
  QStringList lines;

 private:
  runtime::PrintSink previous_;
};

// Every test starts from an empty registry, a fixed zone three hours east of UTC and no
// field-usage hooks.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    if (zone != nullptr) savedZone_ = std::string(zone);
    setenv("TZ", "ZYM-03:00", 1);
    tzset();
    registerAll();
  }

  void TearDown() override {
    MatchState::russian = false;
    if (savedZone_) {
      setenv("TZ", savedZone_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  void registerAll() {
    client().registerDataItem(std::make_shared<City>(), provider_);
    client().registerDataItem(std::make_shared<MatchState>(), provider_);
    client().registerDataItem(std::make_shared<Colour>(), provider_);
    client().registerDataItem(std::make_shared<Team>(), provider_);
    client().registerDataItem(std::make_shared<Player>(), provider_);
    client().registerDataItem(std::make_shared<FileRecord>(), provider_);
    client().registerDataItem(std::make_shared<ImageRecord>(), provider_);
    client().registerDataItem(std::make_shared<Album>(), provider_);
    client().registerDataItem(std::make_shared<ShortCode>(), provider_);
    client().registerDataItem(std::make_shared<Note>(), provider_);
  }

  static zym::ZymDataClient& client() { return zym::ZymDataClient::client(); }

  template <class T = Team>
  static std::shared_ptr<T> fromJson(const json& map) {
    auto record = std::make_shared<T>();
    record->fromJson(map);
    return record;
  }

  static std::shared_ptr<City> cachedCity(const QString& id, const QString& name) {
    auto city = std::make_shared<City>();
    city->setFieldValue("id", id);
    city->setFieldValue("name", name);
    client().addItemToCache(city);
    return city;
  }

  testsupport::ScopedDataContext dataContext_;
  std::shared_ptr<zym::ZymDataProvider> provider_ = std::make_shared<zym::ZymDataProvider>();

 private:
  std::optional<std::string> savedZone_;
};

}  // namespace recordtest
