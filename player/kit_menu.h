#pragma once
// The kit's in-game menu as the menu key sees it: a component on the camera
// object that the key enables and disables. The menu itself lives in the
// HUD folder above this one and derives from `KitMenuLink`; the player finds
// it with `GetComponent<KitMenuLink>()` on the main camera's parent.
namespace game {

class KitMenuLink {
 public:
  bool useMainMenu = true;  // the menu key opens this menu

 protected:
  virtual ~KitMenuLink() = default;
};

}  // namespace game
