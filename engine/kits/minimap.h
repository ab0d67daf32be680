#pragma once
// The minimap kit. A MinimapMarker on an object shows it on the scene's
// Minimap as an icon in the marker's colour. When the marker first runs it
// makes its icon object under the map's object (no map in the scene: no
// icon); the icon hides while the marker's object is inactive and goes with
// the marker (and so with its object) when that is destroyed.
//
// Scene calls: "RemoveMinimapMarker" and "RemoveMinimapIcon".
//
// The map shows the markers within `range` of the player, the player at
// the centre and, with rotateWithPlayer, the player's view direction up.
// The window draws it in a corner of the screen.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

struct Sprite;
template <class E>
struct EnumNames;

class MinimapMarker : public Component {
 public:
  static constexpr const char* kTypeName = "MinimapMarker";
  static void Reflect(TypeBuilder<MinimapMarker>& t);

  std::shared_ptr<const Sprite> icon;
  Color color{1, 1, 1, 1};

  GameObject* iconObject() const;
  bool HasIcon() const { return iconObject() != nullptr; }
  // Takes the icon object off the map at once; the marker stays, iconless.
  void RemoveIcon();
  // Takes the marker off the map at once: its icon goes now, the component
  // at the end of the frame.
  void Remove();
  bool removed() const { return removed_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DropIcon(const char* op);
  Ref<GameObject> icon_;
  bool removed_ = false;
};

// On an icon object: the marker it stands for.
class MinimapIcon : public Component {
 public:
  static constexpr const char* kTypeName = "MinimapIcon";
  static void Reflect(TypeBuilder<MinimapIcon>& t);
  Ref<MinimapMarker> marker;
};

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

template <>
struct EnumNames<ScreenCorner> {
  static constexpr const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
};

class Minimap : public Component {
 public:
  static constexpr const char* kTypeName = "Minimap";
  static void Reflect(TypeBuilder<Minimap>& t);
  Minimap();
  ~Minimap() override;
  // Maps alive in the process, in any world: none, and no search for one.
  static int alive();

  Ref<Transform> player;  // none: the active object tagged "Player"
  float range = 60;       // metres from the centre to the map's rim
  float size = 200;       // pixels across on a screen 1080 pixels high; scaled with the height
  bool rotateWithPlayer = true;
  ScreenCorner corner = ScreenCorner::TopRight;

  struct Blip {
    Vector2 position;  // from the centre, rim at length 1; +y is up on the map
    Color color;
    const Sprite* icon;
    const MinimapMarker* marker;
  };
  // The markers on the map now, in the order of their icons. Fills `out`
  // (cleared first); false when there is no player to centre on.
  bool Collect(std::vector<Blip>& out) const;
  Transform* centre() const;
  // The disc's square on a screen of `screen` pixels, in screen points (y
  // up): `size` across and kScreenMargin from the edges of its corner on a
  // screen kReferenceHeight high, both scaled with the screen's height as the
  // HUD canvas is, so a small screen gets a small disc.
  static constexpr float kScreenMargin = 12;
  static constexpr float kReferenceHeight = 1080;
  Rect ScreenRect(Vector2 screen) const;
};

}  // namespace engine
