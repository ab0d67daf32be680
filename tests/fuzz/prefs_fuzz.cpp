// The preference store reading a prefs.json of any bytes, then reading and
// writing keys: never a crash, and the file it writes reads back.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    fuzzsupport::QuietLog();
    const auto d = fuzzsupport::PrivateFolder("prefs");
    engine::Application::SetDataPath(d);
    return d;
  }();
  std::filesystem::remove(dir / "prefs.json.bad");
  std::ofstream(dir / "prefs.json", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                              static_cast<std::streamsize>(size));
  engine::Prefs::Reload();
  (void)engine::Prefs::GetInt("Level", 1);
  (void)engine::Prefs::GetFloat("Volume", 1);
  const std::string name = engine::Prefs::GetString("Name", "");
  engine::Prefs::SetInt("Runs", engine::Prefs::GetInt("Runs") + 1);
  // What was written is a file the store reads without complaint.
  const bool hadName = engine::Prefs::HasKey("Name");
  engine::Prefs::Reload();
  FUZZ_CHECK(engine::Prefs::HasKey("Runs"));
  FUZZ_CHECK(engine::Prefs::HasKey("Name") == hadName);
  FUZZ_CHECK(engine::Prefs::GetString("Name", "") == name);
  // Memory kept from one run to the next looks like a leak to the fuzzer.
  engine::Log::Clear();
  return 0;
}
