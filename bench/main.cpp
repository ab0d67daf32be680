// Every benchmark program starts like the game: all types and world systems registered.
#include <benchmark/benchmark.h>

#include "app/registration.h"

int main(int argc, char** argv) {
  app::RegisterTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
