#include "engine/engine_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_link.h"
#include "engine/services/ad_service.h"
#include "engine/services/screen_fader.h"
#include "engine/widgets/activator.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_joystick.h"

namespace engine {
void RegisterEngineTypes() {
  // Each engine module adds its component types here.
  TypeOf<Button>();
  TypeOf<SceneLink>();
  TypeOf<Canvas>();
  TypeOf<CanvasGroup>();
  TypeOf<Text>();
  TypeOf<Image>();
  TypeOf<Slider>();
  TypeOf<AudioSource>();
  TypeOf<AdService>();
  TypeOf<ScreenFader>();
  TypeOf<Activator>();
  TypeOf<TouchButton>();
  TypeOf<TouchJoystick>();
}
}  // namespace engine
