// The image reader from any bytes (PNG, JPEG, TGA, BMP and whatever else the
// decoder tries): a picture within the size limit whose pixels match its
// size, or the checker with one short error.
#include <fstream>

#include "engine/render/texture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = [] {
    fuzzsupport::QuietLog();
    return fuzzsupport::PrivateFolder("image") / "fuzz.png";
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto t = engine::Texture::ReadImage(file.string());
  FUZZ_CHECK(t);
  FUZZ_CHECK(t->error.size() < 1000);
  FUZZ_CHECK(t->width > 0 && t->height > 0);
  FUZZ_CHECK(static_cast<long long>(t->width) * t->height <= 4096LL * 4096LL);
  FUZZ_CHECK(t->rgba.size() == static_cast<size_t>(t->width) * t->height * 4);
  return 0;
}
