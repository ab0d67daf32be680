// The run-script parser: any bytes give actions sorted by time or one
// error naming the line.
#include <cstdio>
#include <cstdlib>

#include "app/script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto script = app::ParseScript(std::string(fuzzsupport::Text(data, size)), "fuzz.txt", error);
  if (!script) {
    FUZZ_CHECK(error.rfind("fuzz.txt:", 0) == 0);
    return 0;
  }
  for (size_t i = 1; i < script->actions.size(); ++i)
    FUZZ_CHECK(script->actions[i - 1].time <= script->actions[i].time);
  return 0;
}
