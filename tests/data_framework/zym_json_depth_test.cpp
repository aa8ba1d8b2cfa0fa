#include "record_fixture.h"

#include "data_framework/records/zym_data_exception.h"
#include "platform/runtime/bounded_json.h"

#include <string>
#include <utility>

namespace recordtest {
namespace {

// `levels` arrays around a 0, built in a loop: nesting a json in an initializer list copies
// it, and a copy of a deep value is the recursion under test.
json nestedArrays(int levels) {
  json root = 0;
  for (int i = 0; i < levels; ++i) {
    json outer = json::array();
    outer.push_back(std::move(root));
    root = std::move(outer);
  }
  return root;
}

// Deep enough to overflow a recursive copy (about 120 KB of text).
constexpr int kHostileDepth = 60'000;

class JsonDepthTest : public RecordTest {};

enum class Placement { field, tablePartRow };

struct DepthCase {
  const char* name;
  Placement placement;
  int levels;  // of the value; the record's own map adds one
  bool refused;
};

json teamWith(const DepthCase& c) {
  json map = json{{"id", "t-1"}, {"rank", 3}};
  json value = nestedArrays(c.levels);
  if (c.placement == Placement::field) {
    map["name"] = std::move(value);
  } else {
    json row = json{{"id", "p-1"}};
    row["name"] = std::move(value);
    map["players"] = json::array();
    map["players"].push_back(std::move(row));
  }
  return map;
}

TEST_F(JsonDepthTest, RecordsRefuseValuesNestedBeyondTheBoundAndKeepTheirValues) {
  constexpr int kBound = runtime::kMaxJsonDepth;
  const DepthCase cases[] = {
      {"field at the bound", Placement::field, kBound - 1, false},
      {"field one level too deep", Placement::field, kBound, true},
      {"hostile field", Placement::field, kHostileDepth, true},
      {"row at the bound", Placement::tablePartRow, kBound - 3, false},
      {"row one level too deep", Placement::tablePartRow, kBound - 2, true},
      {"hostile row", Placement::tablePartRow, kHostileDepth, true},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    const json map = teamWith(c);
    for (const bool restoring : {false, true}) {
      auto team = std::make_shared<Team>();
      team->fromJson(json{{"id", "t-0"}, {"rank", 1}});
      const auto read = [&] {
        if (restoring) {
          team->restoreFromJson(map);
        } else {
          team->fromJson(map);
        }
      };
      if (!c.refused) {
        EXPECT_NO_THROW(read());
        EXPECT_EQ(team->intValue("rank"), 3);
        continue;
      }
      try {
        read();
        ADD_FAILURE() << "expected a refusal";
      } catch (const zym::ZymDataException& error) {
        EXPECT_TRUE(error.message().contains("Team.fromJson: a value nests deeper than 512"))
            << error.message().toStdString();
      }
      // Refused before anything was written.
      EXPECT_EQ(team->id(), "t-0");
      EXPECT_EQ(team->intValue("rank"), 1);
      EXPECT_FALSE(team->isTableLoaded("players"));
      EXPECT_FALSE(team->fieldValues().isRestoring());
    }
  }
}

TEST_F(JsonDepthTest, HostileAdditionalDataTextIsNotJson) {
  PrintCapture print;
  const std::string deep = std::string(kHostileDepth, '[') + std::string(kHostileDepth, ']');
  const auto file = fromJson<FileRecord>(
      json{{"id", "f-1"}, {"additionalProperties", R"({"width": 7, "name": )" + deep + "}"}});
  EXPECT_EQ(file->intValue("width"), 0);
  EXPECT_TRUE(print.contains(
      "FileRecord.additionalProperties: значение не является JSON, дополнительные поля пропущены"));
}

}  // namespace
}  // namespace recordtest
