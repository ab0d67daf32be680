#pragma once
// The phone screen over the 3D view: every active canvas drawn at its
// layout, in sorting order (equal orders keep scene order), with images,
// text, buttons in their states, sliders and the touch controls; then the
// immediate-mode GUI of the frame's OnGUI pass, the screen fade and what the
// ad service has on show. Mouse presses and drags are touches: the topmost
// widget under the pointer takes them (a raycast-target image just shields
// what lies behind it), and a press that no widget takes goes to the game.
// While the cursor is locked to the window for mouse look the pointer is
// hidden and is no finger: presses and motion go to the game, whatever lies
// under where the pointer last was (a press the screen already holds still
// ends on the screen, so no widget is left held).
//
// Coordinates: canvas layout works in screen points with y up; the window
// and the GUI draw with y down from the top-left.
#include <vector>

#include "app/ui_fonts.h"
#include "app/ui_textures.h"
#include "engine/core/handle.h"
#include "engine/gui/gui_pass.h"
#include "engine/math/rect.h"
#include "engine/widgets/touch_hits.h"

struct ImDrawList;

namespace engine {
class World;
class GameObject;
class Component;
class Canvas;
struct CanvasSpace;
}

namespace app {

class CanvasView {
 public:
  // Before the first frame: loads the fonts.
  void Init() { fonts_.Init(); }
  UiFonts& fonts() { return fonts_; }

  // Draws the canvases, the GUI pass and the overlays of this frame.
  void Draw(engine::World& world, engine::Vector2 screen);

  // The pointer, in window points (y down). Each returns whether the screen
  // took the event, so the game does not also see it.
  bool PointerDown(engine::Vector2 at);
  bool PointerMove(engine::Vector2 at);
  bool PointerUp(engine::Vector2 at);
  // The pointer as the next GUI pass should see it; clears the release.
  engine::GuiPointer TakeGuiPointer();
  // The window's cursor lock, as applied to the pointer.
  void SetPointerLocked(bool locked) { locked_ = locked; }

 private:
  void DrawCanvas(const engine::Canvas& canvas, engine::Vector2 screen);
  void DrawObject(const engine::GameObject& obj, const engine::Rect& parent, float alpha, bool interactive,
                  const engine::CanvasSpace& space);
  void DrawGuiPass();
  void DrawOverlays(engine::World& world, engine::Vector2 screen);
  const engine::TouchHit* HitAt(engine::Vector2 at) const;
  engine::Rect ToWindow(const engine::Rect& canvasRect, float scale) const;

  UiFonts fonts_;
  UiTextures textures_;
  ImDrawList* dl_ = nullptr;
  engine::Vector2 screen_{0, 0};
  // Reused every frame.
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::TouchHit> hits_;  // screen points, y up

  // The touch in progress.
  engine::Vector2 pointer_{0, 0};
  bool pointerKnown_ = false, down_ = false, released_ = false;
  engine::Vector2 pressAt_{0, 0};
  bool captured_ = false;  // the press in progress belongs to the screen
  bool locked_ = false;
  engine::Ref<engine::Component> held_;
  engine::TouchHitKind heldKind_ = engine::TouchHitKind::Shield;
  engine::Rect heldRect_;  // screen points, y up
};

}  // namespace app
