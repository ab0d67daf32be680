#include "engine/render/texture.h"

#include <stb_image.h>


#include "engine/render/file_cache.h"
#include "engine/services/files.h"
#include "engine/services/resources.h"

namespace engine {

namespace {
// The largest picture decoded: 4096 x 4096 (64 MB of RGBA). The header says
// the size before any pixel is decoded, so a larger one costs nothing.
constexpr long long kMaxImagePixels = 4096LL * 4096LL;
constexpr size_t kMaxImageBytes = size_t{64} << 20;

void Checker(Texture& t) {
  // Size and pixels change together, keeping the rule that `rgba` holds width * height * 4 bytes:
  // 2 x 2 x 4 = 16.
  t.width = t.height = 2;
  t.rgba = {255, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 255};
}
}  // namespace

std::shared_ptr<Texture> Texture::Make(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width;
  t->height = height;
  t->rgba = std::move(rgba);
  // Signs are tested first because a negative size would turn into a huge number in the cast.
  if (width <= 0 || height <= 0 || t->rgba.size() != static_cast<size_t>(width) * height * 4) {
    t->error = "size and pixel data do not match";
    Checker(*t);
  }
  return t;
}

std::shared_ptr<Texture> Texture::ReadImage(const std::string& file) {
  auto t = std::make_shared<Texture>();
  const size_t slash = file.find_last_of('/');
  const std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
  t->name = base.substr(0, base.find_last_of('.'));
  std::string why;
  const auto bytes = ReadFile(file, &why, kMaxImageBytes);
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = nullptr;
  if (!bytes) {
    t->error = why;
  } else if (bytes->empty()) {
    t->error = "not a readable image (empty)";
  } else {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int size = static_cast<int>(bytes->size());
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
      t->error = std::string("not a readable image (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    } else if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxImagePixels) {
      t->error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + ", more than " +
                 std::to_string(kMaxImagePixels) + " pixels";
    } else if (!(pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4))) {
      t->error = std::string("not a readable image (") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    }
  }
  if (!pixels) {
    Checker(*t);
    return t;
  }
  t->width = w;
  t->height = h;
  t->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return t;
}

std::shared_ptr<const Texture> Texture::Load(const std::string& path, std::string& why) {
  const auto file = Resources::Resolve(path, &why);
  if (!file) return nullptr;
  return CachedByFile<Texture>(file->string(), path, &Texture::ReadImage);
}

}  // namespace engine
