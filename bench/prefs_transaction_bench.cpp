// A purchase as the store writes it: several keys in one transaction with a
// full synchronous commit (target: at most 0.5 ms on a desktop disk), and
// reads while one is open, which stay served from memory.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/prefs_store.h"

namespace {

std::string TempFolder() {
  auto p = std::filesystem::temp_directory_path() / ("tractor-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(p);
  return p.string();
}

// Keys of a tractor purchase with its paint and tyre sizes: coins, ownership,
// then item, colour and size keys up to `keys` in all.
void BM_PurchaseTransaction(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string dir = TempFolder();
  eng::PrefsStore::Use(eng::SqlitePrefsBackend::Open(dir + "/prefs.db"));
  for (int k = 0; k < 200; ++k) eng::PrefsStore::SetInt("Other_KEY_" + std::to_string(k), k);
  int32_t coins = 100000;
  for (auto _ : state) {
    eng::PrefsTransaction purchase;
    eng::PrefsStore::SetInt("TOTAL_CURRENCY", --coins);
    eng::PrefsStore::SetInt("Tractor_UNLOCKED", 1);
    for (int k = 2; k < keys; ++k) {
      if (k % 3 == 0)
        eng::PrefsStore::SetString("Tractor_COLOR_" + std::to_string(k), "1,0.5,0,1,0,0.5");
      else if (k % 3 == 1)
        eng::PrefsStore::SetFloat("Tractor_SCALE_" + std::to_string(k), 0.5f);
      else
        eng::PrefsStore::SetInt("Tractor_ITEM_" + std::to_string(k), coins & 7);
    }
    if (!purchase.Commit()) state.SkipWithError("the commit failed");
  }
  state.counters["keys"] = keys;
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PurchaseTransaction)
    ->Arg(2)
    ->Arg(6)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ReadInsideAnOpenTransaction(benchmark::State& state) {
  const std::string dir = TempFolder();
  eng::PrefsStore::Use(eng::SqlitePrefsBackend::Open(dir + "/prefs.db"));
  for (int k = 0; k < 200; ++k) eng::PrefsStore::SetInt("Tractor_KEY_" + std::to_string(k), k);
  {
    eng::PrefsTransaction open;
    eng::PrefsStore::SetInt("TOTAL_CURRENCY", 5);
    const std::string key = "Tractor_KEY_117";
    for (auto _ : state) benchmark::DoNotOptimize(eng::PrefsStore::GetInt(key, 0));
  }
  eng::PrefsStore::Use(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadInsideAnOpenTransaction);

}  // namespace
