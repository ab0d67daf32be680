#include "frontend/frontend_types.h"

#include "engine/core/process_state.h"
#include "engine/core/type_registry.h"
#include "frontend/auto_type.h"
#include "frontend/build_settings.h"
#include "frontend/consent_script.h"
#include "frontend/game_tutorial.h"
#include "frontend/object_rotator.h"
#include "frontend/screen_trace.h"
#include "frontend/selection_screens.h"
#include "frontend/ui_adjuster.h"
#include "frontend/zorn_cross_promotion.h"
#include "frontend/zorn_level_selection.h"
#include "frontend/zorn_main_menu.h"
#include "frontend/zorn_offer_wall.h"
#include "frontend/zorn_splash_screen.h"
#include "frontend/zorn_store_manager.h"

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
  engine::TypeOf<Zorn_StoreManager>();
  engine::TypeOf<Zorn_CrossPromotion>();
  engine::AddProcessReset(&Zorn_CrossPromotion::ResetProcess);
  engine::TypeOf<GameTutorial>();
  engine::TypeOf<AutoType>();
  engine::TypeOf<UIAdjuster>();
  engine::TypeOf<ObjectRotator>();
  engine::TypeOf<ScreenPanels>();
  engine::AddProcessReset(&BuildSettings::Reload);
}
}  // namespace game
