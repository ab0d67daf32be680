#pragma once
// A font by name: a face that the window finds at run time among the fonts
// the system has installed ("DejaVuSans", "DejaVuSans-Bold"); the GUI
// library's built-in face stands in when it is missing. Headless runs never
// read font files. Scene files name a font by that name.
#include <memory>
#include <string>

namespace engine {

struct Font {
  std::string name;
};

template <class T>
struct AssetTraits;

template <>
struct AssetTraits<Font> {
  // A plain face name: letters, digits, '-', '_' and spaces, at most 64.
  static std::shared_ptr<const Font> Load(const std::string& name, std::string& why);
  static std::string PathOf(const Font& f) { return f.name; }
};

}  // namespace engine
