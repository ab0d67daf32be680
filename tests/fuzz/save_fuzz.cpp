// The save file reader: any bytes give a record or a short error, and a
// record that was read writes back to text that reads as the same record.
#include <cstdio>
#include <cstdlib>

#include "framework/save_data.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzsupport::Text(data, size);
  game::SaveData record;
  std::string why;
  if (!game::ReadSaveJson(text, record, why)) {
    FUZZ_CHECK(!why.empty() && why.size() < 1000);
    return 0;
  }
  game::SaveData again;
  FUZZ_CHECK(game::ReadSaveJson(game::WriteSaveJson(record), again, why));
  FUZZ_CHECK(again == record);
  return 0;
}
