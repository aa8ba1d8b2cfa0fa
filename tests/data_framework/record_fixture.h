#pragma once

// A registry set up from scratch for each test, with record types of every field kind.

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"
#include "data_framework/records/zym_enum.h"
#include "data_framework/records/zym_field_usage.h"
#include "model/enums/enum_localization.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/declared_record.h"
#include "tests/support/scoped_data_context.h"
#include "tests/support/test_records.h"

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

// The record types of the framework tests, generated from the tests' schema: a city, a team
// with one field of every kind and a table part of players, an extensible file record with an
// image subtype, an album of files, a type whose primary key has a length limit, and two
// enumerations.
using testrecords::Album;
using testrecords::City;
using testrecords::Colour;
using testrecords::FileRecord;
using testrecords::ImageRecord;
using testrecords::MatchState;
using testrecords::Player;
using testrecords::ShortCode;
using testrecords::Team;

// One-off types of a test that checks a behaviour no schema option states.
template <class Self>
using Declared = testsupport::DeclaredRecord<Self>;

// No primary key: never cached, equal only to itself. The generator refuses such a type (every
// server type has a key), so it is declared here.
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

// Every test starts from an empty registry, a fixed zone three hours east of UTC, English
// enumeration names and no field-usage hooks.
class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    if (zone != nullptr) savedZone_ = std::string(zone);
    setenv("TZ", "ZYM-03:00", 1);
    tzset();
    enum_localization::setLocalizationSource(
        {.rootLocale = [] { return std::optional<QString>(QStringLiteral("en")); }});
    registerAll();
  }

  void TearDown() override {
    enum_localization::setLocalizationSource({});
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
