// How fast a list answer of 10,000 records of a 30-field type becomes cached records, and
// how that compares with only parsing the same JSON text.

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_enum.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 10'000;

class BenchStatus final : public zym::ZymEnum {
 public:
  using ZymEnum::ZymEnum;
  void initialize() override {
    setAllValues<BenchStatus>({make<BenchStatus>(0, "Planned"), make<BenchStatus>(1, "Live"),
                               make<BenchStatus>(2, "Over")});
  }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return make<BenchStatus>(0, "Planned");
  }
};

class BenchTeam final : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("name"));
  }
  [[nodiscard]] QString apiRequestItems() const override { return "/Api/BenchTeam"; }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<BenchTeam>();
  }
  [[nodiscard]] QString id() const override { return stringValue(QStringLiteral("id")); }
};

// Thirty fields of mixed kinds, as a match record has them.
class BenchMatch final : public zym::ZymDataItem {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    for (const char* name :
         {"name", "code", "venue", "referee", "note", "round", "group", "stream"}) {
      addField(std::make_shared<zym::ZymDataStringField>(name));
    }
    for (const char* name : {"homeScore", "awayScore", "period", "minute", "attendance", "order"}) {
      addField(std::make_shared<zym::ZymDataIntField>(name));
    }
    for (const char* name : {"homeXg", "awayXg", "possession", "fee", "rating"}) {
      addField(std::make_shared<zym::ZymDataDoubleField>(name));
    }
    for (const char* name : {"isPublished", "isFriendly", "hasVideo"}) {
      addField(std::make_shared<zym::ZymDataBoolField>(name));
    }
    addField(std::make_shared<zym::ZymDataDateField>("date"));
    addField(std::make_shared<zym::ZymDataDateField>("createdAt"));
    addField(std::make_shared<zym::ZymDataDateField>("lastChangeTime"));
    addField(std::make_shared<zym::ZymDataDateField>("playDay", true, false));
    addField(std::make_shared<zym::ZymDataReferenceField>("homeTeamId",
                                                          zym::ZymItemType::of<BenchTeam>()));
    addField(std::make_shared<zym::ZymDataReferenceField>("awayTeamId",
                                                          zym::ZymItemType::of<BenchTeam>()));
    addField(std::make_shared<zym::ZymDataEnumReferenceField>("status",
                                                              zym::ZymItemType::of<BenchStatus>()));
  }
  [[nodiscard]] QString apiRequestItems() const override { return "/Api/BenchMatch"; }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<BenchMatch>();
  }
  [[nodiscard]] QString id() const override { return stringValue(QStringLiteral("id")); }
};

std::string makeAnswer() {
  json rows = json::array();
  for (int i = 0; i < kRecords; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "%08x-1111-4222-8333-%012d", i, i);
    char date[40];
    std::snprintf(date, sizeof date, "2024-%02d-%02dT%02d:%02d:00.%06dZ", 1 + i % 12, 1 + i % 28,
                  i % 24, i % 60, i % 1000000);
    json row = json::object();
    row["id"] = id;
    row["name"] = "Match " + std::to_string(i);
    row["code"] = "M" + std::to_string(i);
    row["venue"] = "Central stadium, field " + std::to_string(i % 8);
    row["referee"] = "Referee " + std::to_string(i % 97);
    row["note"] = "";
    row["round"] = "Round " + std::to_string(i % 30);
    row["group"] = std::string(1, static_cast<char>('A' + i % 8));
    row["stream"] = "https://video.example/stream/" + std::to_string(i);
    row["homeScore"] = i % 7;
    row["awayScore"] = i % 5;
    row["period"] = 2;
    row["minute"] = i % 90;
    row["attendance"] = 100 + i;
    row["order"] = i;
    row["homeXg"] = 1.25 + (i % 10) * 0.1;
    row["awayXg"] = 0.75;
    row["possession"] = 52.5;
    row["fee"] = 1500.0;
    row["rating"] = 4.2;
    row["isPublished"] = true;
    row["isFriendly"] = i % 3 == 0;
    row["hasVideo"] = false;
    row["date"] = date;
    row["createdAt"] = date;
    row["lastChangeTime"] = date;
    row["playDay"] = std::string(date).substr(0, 10);
    row["homeTeamId"] = "team-" + std::to_string(i % 40);
    row["awayTeamId"] = "team-" + std::to_string((i + 7) % 40);
    row["status"] = i % 3;
    row["state"] = 3;
    row["docState"] = 1;
    rows.push_back(std::move(row));
  }
  return rows.dump();
}

const std::string& answer() {
  static const std::string text = makeAnswer();
  return text;
}

void registerTypes() {
  static bool done = false;
  if (done) return;
  auto provider = std::make_shared<zym::ZymDataProvider>();
  auto& client = zym::ZymDataClient::client();
  client.registerDataItem(std::make_shared<BenchStatus>(), provider);
  client.registerDataItem(std::make_shared<BenchTeam>(), provider);
  client.registerDataItem(std::make_shared<BenchMatch>(), provider);
  done = true;
}

// Seconds per bare parse of the answer (with the DOM freed again), measured first so that
// the loading benchmarks can report how many bare parses one load costs.
double bareParseSeconds = 0.0;

double secondsPerIteration(const benchmark::State& state, Clock::duration total) {
  return std::chrono::duration<double>(total).count() / static_cast<double>(state.iterations());
}

void reportRates(benchmark::State& state, Clock::duration total) {
  state.counters["records/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * answer().size() / 1e6, benchmark::Counter::kIsRate);
  if (bareParseSeconds > 0.0) {
    state.counters["x_bare_parse"] = secondsPerIteration(state, total) / bareParseSeconds;
  }
}

void BM_BareJsonParse(benchmark::State& state) {
  const std::string& text = answer();
  Clock::duration total{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(json::parse(text));
    total += Clock::now() - start;
  }
  bareParseSeconds = secondsPerIteration(state, total);
  reportRates(state, total);
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The answer reader's work: parse, one record per row, merge the list into the cache.
zym::ZymRecordList readAnswer(const std::string& text) {
  const json rows = json::parse(text);
  auto& client = zym::ZymDataClient::client();
  const zym::ZymItemType type = zym::ZymItemType::of<BenchMatch>();
  zym::ZymRecordList records;
  records.reserve(rows.size());
  for (const json& row : rows) {
    zym::ZymDataItemPtr record = client.getNewObject(type);
    record->fromJson(row);
    record->setReadFromServer(true);
    records.push_back(std::move(record));
  }
  client.addItemsToCache(records);
  return records;
}

void BM_LoadAnswerIntoEmptyCache(benchmark::State& state) {
  registerTypes();
  const std::string& text = answer();
  auto& bucket = zym::ZymDataClient::client().itemsCacheByType(zym::ZymItemType::of<BenchMatch>());
  Clock::duration total{};
  for (auto _ : state) {
    state.PauseTiming();
    bucket.clear();
    state.ResumeTiming();
    const auto start = Clock::now();
    benchmark::DoNotOptimize(readAnswer(text));
    total += Clock::now() - start;
  }
  reportRates(state, total);
}
BENCHMARK(BM_LoadAnswerIntoEmptyCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A refresh: every id is already cached, so each row is merged into its cached instance.
void BM_MergeAnswerIntoWarmCache(benchmark::State& state) {
  registerTypes();
  const std::string& text = answer();
  (void)readAnswer(text);
  Clock::duration total{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(readAnswer(text));
    total += Clock::now() - start;
  }
  reportRates(state, total);
}
BENCHMARK(BM_MergeAnswerIntoWarmCache)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
