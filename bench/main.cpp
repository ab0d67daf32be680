// Every benchmark program starts like the game: all types and world systems
// registered, the repository's assets, and a quiet log.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/registration.h"
#include "engine/core/log.h"
#include "engine/services/application.h"

int main(int argc, char** argv) {
  app::RegisterTypes();
  engine::Log::SetEcho(false);
  engine::Application::SetAssetsPath(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
