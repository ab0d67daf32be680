// The save file: one SaveProgress (digest copy, digest, JSON, atomic write
// with its flush to disk), and the digest alone for comparison.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/services/application.h"
#include "framework/save_data.h"
#include "framework/zorn_save_load.h"

namespace {
namespace fs = std::filesystem;

// Sets up one benchmark's own save area: a directory under the system's temporary path, named with
// the process id so that concurrent runs don't share files. The constructor also replaces the
// global SaveData::Instance, so progress from an earlier benchmark doesn't carry over.
struct TempDataDir {
  TempDataDir() : path(fs::temp_directory_path() / ("zorn-save-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
    engine::Application::SetDataPath(path);
    engine::Log::SetEcho(false);
    game::SaveData::Instance = std::make_unique<game::SaveData>();
    game::SaveData& d = *game::SaveData::Instance;
    d.Level = 5;
    d.Coins = 12345;
    d.Guns = {true, true, false, true, false, false, true};
    d.UnlockAllLevels = true;
  }
  ~TempDataDir() {
    // The error-code overload reports a failed removal in ec instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void BM_SaveProgress(benchmark::State& state) {
  TempDataDir dir;
  for (auto _ : state) {
    // Changing the coins makes the content to digest differ on each pass.
    game::SaveData::Instance->Coins += 1;
    game::Zorn_SaveLoad::SaveProgress();
  }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_SaveDigestOnly(benchmark::State& state) {
  TempDataDir dir;
  for (auto _ : state) {
    game::SaveData::Instance->Coins += 1;
    benchmark::DoNotOptimize(game::Zorn_SaveLoad::HashGenerator(game::Zorn_SaveLoad::SaveObjectJSON()));
  }
}
BENCHMARK(BM_SaveDigestOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
  TempDataDir dir;
  // Saved once outside the timed loop, so that every pass loads the same progress.
  game::Zorn_SaveLoad::SaveProgress();
  for (auto _ : state) {
    // A new object each pass means that loading starts from default values, not from those the
    // previous pass left. Its allocation is part of the measured time.
    game::SaveData::Instance = std::make_unique<game::SaveData>();
    game::Zorn_SaveLoad::LoadProgress();
    engine::Log::Clear();
  }
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
