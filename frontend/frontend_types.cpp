/*
 * Makes the front end's component types known to the engine by asking for each one's type record,
 * and ties the settings cache to the engine's process reset.
 */
#include "frontend/frontend_types.h"

#include "engine/core/process_state.h"
#include "engine/core/type_registry.h"
#include "frontend/build_settings.h"
#include "frontend/consent_script.h"
#include "frontend/screen_trace.h"
#include "frontend/selection_screens.h"
#include "frontend/zorn_level_selection.h"
#include "frontend/zorn_main_menu.h"
#include "frontend/zorn_offer_wall.h"
#include "frontend/zorn_splash_screen.h"

namespace game {
// Component types of frontend/.
void RegisterFrontendTypes() {
  engine::TypeOf<ConsentScript>();
  engine::TypeOf<Zorn_SplashScreen>();
  engine::TypeOf<Zorn_MainMenu>();
  engine::TypeOf<Zorn_LevelSelection>();
  engine::TypeOf<Zorn_PlayerSelection>();
  engine::TypeOf<Zorn_PlayerSelection1>();
  engine::TypeOf<Zorn_OfferWall>();
  engine::TypeOf<ScreenPanels>();
  // The settings sit in a static that outlives worlds and scenes, so a process reset has to drop
  // them explicitly for the next Get to read afresh.
  engine::AddProcessReset(&BuildSettings::Reload);
}
}  // namespace game
