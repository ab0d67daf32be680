// The input bindings file: any bytes give a set of bindings or one error
// naming the file, and a set never holds a name twice.
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/input/bindings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto set = engine::ParseBindings(fuzzsupport::Text(data, size), "bindings.json", error);
  if (!set) {
    FUZZ_CHECK(error.rfind("bindings.json: ", 0) == 0 && error.size() < 1000);
    return 0;
  }
  std::set<std::string> names;
  for (const auto& b : set->entries) FUZZ_CHECK(names.insert(b.name).second);
  return 0;
}
