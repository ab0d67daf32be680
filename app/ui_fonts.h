#pragma once
// The faces the window draws text with: fonts the system has installed
// (the install script brings the DejaVu family), found by face name at run
// time, each loaded at a small and a large size so text stays sharp from
// labels to titles. When a face is missing, the GUI library's built-in font
// stands in. Faces asked for while a frame is drawn are loaded before the
// next one.
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The font file of a face ("DejaVuSans-Bold"), or empty when none is installed.
std::string FindFontFile(std::string_view face);

class UiFonts {
 public:
  // Loads the game's regular and bold faces; call before the first frame.
  void Init();
  // The face at a size that renders `pixels` well; the fallback when the
  // face is missing or still loading.
  ImFont* Get(std::string_view face, float pixels);
  ImFont* Regular(float pixels) { return Pick(regular_, pixels); }
  ImFont* Bold(float pixels) { return Pick(bold_, pixels); }
  // Loads faces asked for during the last frame; call between frames, before
  // the renderer's new frame. Returns whether the font atlas changed.
  bool LoadRequested();

 private:
  struct Face {
    std::string name;
    ImFont* small = nullptr;
    ImFont* large = nullptr;
    bool missing = false;
  };
  Face* Find(std::string_view name);
  bool Load(Face& f);
  ImFont* Pick(const Face* f, float pixels) const;
  std::vector<Face> faces_;
  std::vector<std::string> requested_;
  Face* regular_ = nullptr;
  Face* bold_ = nullptr;
  ImFont* fallback_ = nullptr;
};

}  // namespace app
