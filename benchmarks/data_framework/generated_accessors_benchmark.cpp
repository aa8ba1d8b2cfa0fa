// How fast the generated accessors of the model are: ten fields of match records read
// through their getters, the referents of two reference fields, four setters, and an
// enumeration value getter called in a loop. Each record benchmark runs over 100 records
// (their values stay in the processor's caches: the accessors' own work) and over 10,000
// (mostly the memory traffic of reaching each record's values).

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "model/enums/e_match_status.h"
#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"
#include "model/match_item.h"
#include "model/team_item.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMatches = 10'000;
constexpr int kTeams = 40;
constexpr int kFieldsRead = 10;

std::string teamId(int i) { return "7d3c0000-0000-4000-8000-" + std::to_string(100000000000 + i); }

void registerModel() {
  static const bool done = [] {
    auto provider = std::make_shared<zym::ZymDataProvider>();
    auto& client = zym::ZymDataClient::client();
    model::registerAllRecordTypes(client, provider);
    model::registerEnumerations(client, provider);
    return true;
  }();
  (void)done;
}

// The matches, each filled from JSON as an answer fills it, and the teams they point to in
// the cache.
const std::vector<std::shared_ptr<model::MatchItem>>& matches() {
  static const std::vector<std::shared_ptr<model::MatchItem>> all = [] {
    registerModel();
    auto& client = zym::ZymDataClient::client();
    for (int i = 0; i < kTeams; ++i) {
      auto team = std::make_shared<model::TeamItem>();
      team->fromJson({{"id", teamId(i)}, {"name", "Team " + std::to_string(i)}});
      client.addItemToCache(team);
    }
    std::vector<std::shared_ptr<model::MatchItem>> records;
    records.reserve(kMatches);
    for (int i = 0; i < kMatches; ++i) {
      auto match = std::make_shared<model::MatchItem>();
      match->fromJson({{"id", "0b8e0000-0000-4000-8000-" + std::to_string(100000000000 + i)},
                       {"codeNumber", "M" + std::to_string(i)},
                       {"comment", "Round " + std::to_string(i % 30)},
                       {"date", "2024-05-17T18:30:00.000000Z"},
                       {"scoresHomeTeam", i % 7},
                       {"scoresAwayTeam", i % 5},
                       {"isPostponed", i % 11 == 0},
                       {"teamHomeId", teamId(i % kTeams)},
                       {"teamAwayId", teamId((i + 7) % kTeams)},
                       {"status", i % 6}});
      records.push_back(std::move(match));
    }
    return records;
  }();
  return all;
}

// The first `count` matches.
std::vector<std::shared_ptr<model::MatchItem>> firstMatches(benchmark::State& state) {
  const auto& all = matches();
  return {all.begin(), all.begin() + state.range(0)};
}

void BM_GeneratedGetters(benchmark::State& state) {
  const auto records = firstMatches(state);
  for (auto _ : state) {
    for (const auto& match : records) {
      benchmark::DoNotOptimize(match->id());
      benchmark::DoNotOptimize(match->codeNumber());
      benchmark::DoNotOptimize(match->comment());
      benchmark::DoNotOptimize(match->date());
      benchmark::DoNotOptimize(match->scoresHomeTeam());
      benchmark::DoNotOptimize(match->scoresAwayTeam());
      benchmark::DoNotOptimize(match->isPostponed());
      benchmark::DoNotOptimize(match->teamHomeId());
      benchmark::DoNotOptimize(match->teamAwayId());
      benchmark::DoNotOptimize(match->status());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kFieldsRead);
}
BENCHMARK(BM_GeneratedGetters)
    ->Arg(100)
    ->Arg(kMatches)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_GeneratedReferentGetters(benchmark::State& state) {
  const auto records = firstMatches(state);
  for (auto _ : state) {
    for (const auto& match : records) {
      benchmark::DoNotOptimize(match->teamHome());
      benchmark::DoNotOptimize(match->teamAway());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_GeneratedReferentGetters)
    ->Arg(100)
    ->Arg(kMatches)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_GeneratedSetters(benchmark::State& state) {
  const auto records = firstMatches(state);
  std::int64_t round = 0;
  for (auto _ : state) {
    ++round;
    for (const auto& match : records) {
      match->setScoresHomeTeam(round % 7);
      match->setIsPostponed(round % 2 == 0);
      match->setComment(match->codeNumber());
      match->setTeamAwayId(match->teamHomeId());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_GeneratedSetters)
    ->Arg(100)
    ->Arg(kMatches)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

void BM_EnumerationValueGetter(benchmark::State& state) {
  registerModel();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::EMatchStatus::over());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnumerationValueGetter)->Unit(benchmark::kNanosecond);

}  // namespace
