#include "hud/hud_types.h"

#include "engine/core/type_registry.h"
#include "hud/help_text.h"
#include "hud/main_menu.h"
#include "hud/status_texts.h"

namespace game {
// Component types of hud/.
void RegisterHudTypes() {
  engine::TypeOf<AmmoText>();
  engine::TypeOf<HealthText>();
  engine::TypeOf<HungerText>();
  engine::TypeOf<ThirstText>();
  engine::TypeOf<HelpText>();
  engine::TypeOf<MainMenu>();
}
}  // namespace game
