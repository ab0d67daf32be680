#pragma once
// The kit's in-game menu as the menu key sees it: a component on the camera
// object that the key enables and disables. `KitMenu` is the plain menu the
// rig carries; a fuller menu derives from `KitMenuLink` the same way.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace game {

class FPSPlayer;

class KitMenuLink {
 public:
  bool useMainMenu = true;  // the menu key opens this menu

 protected:
  virtual ~KitMenuLink() = default;
};

class KitMenu : public engine::Component, public KitMenuLink {
 public:
  static constexpr const char* kTypeName = "KitMenu";
  static void Reflect(engine::TypeBuilder<KitMenu>& t);

  engine::Ref<FPSPlayer> FPSPlayerComponent;  // linked by the player at start

  // Closes the menu through the player's menu key, so the time scale and
  // the player's menu state are put back as the key would.
  void OnGUI() override;
};

}  // namespace game
