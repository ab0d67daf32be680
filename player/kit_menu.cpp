/*
 * Draws a one-button menu box; the button calls ToggleMenu on the linked player, and a press with
 * no player linked does nothing.
 */
#include "player/kit_menu.h"

#include "engine/core/reflect.h"
#include "engine/gui/gui.h"
#include "player/fps_player.h"

namespace game {

void KitMenu::Reflect(engine::TypeBuilder<KitMenu>& t) {
  ZORN_FIELD(t, useMainMenu);
  ZORN_FIELD(t, FPSPlayerComponent);
}

void KitMenu::OnGUI() {
  engine::GUI::Box({20, 20, 220, 90}, "Menu");
  if (engine::GUI::Button({40, 56, 180, 36}, "Resume Game"))
    if (FPSPlayer* p = FPSPlayerComponent.get()) p->ToggleMenu();
}

}  // namespace game
