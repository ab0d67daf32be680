#pragma once
// Images as assets: PNG, JPEG, TGA or BMP files under assets/, read with
// stb_image into 8-bit RGBA, rows from the top. A missing file fails the
// scene load like any missing asset; a file that is there but cannot be
// decoded gives a texture with `error` set and a magenta-and-black checker
// as its picture, and the object using it says so once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
  std::string path;
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
  std::string error;

  static std::shared_ptr<const Texture> Load(const std::string& path, std::string& why);
  // Decodes an image file from disk; on failure `error` is set.
  static std::shared_ptr<Texture> ReadImage(const std::string& file);
  // A texture made in code (tests, generated content).
  static std::shared_ptr<Texture> Make(std::string name, int width, int height, std::vector<uint8_t> rgba);
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Texture> {
  static std::shared_ptr<const Texture> Load(const std::string& path, std::string& why) {
    return Texture::Load(path, why);
  }
  static std::string PathOf(const Texture& t) { return t.path; }
};

}  // namespace engine
