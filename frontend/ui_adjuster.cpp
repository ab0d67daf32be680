/*
 * Start reads the screen size and writes it into the CanvasScaler found on each listed canvas's
 * own object. An entry that is missing or has no scaler is logged and skipped, so the rest are
 * still adjusted.
 */
#include "frontend/ui_adjuster.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/services/application.h"
#include "engine/widgets/canvas_scaler.h"

namespace game {

void UIAdjuster::Reflect(engine::TypeBuilder<UIAdjuster>& t) { ZORN_FIELD(t, canvases); }

void UIAdjuster::Start() {
  const int width = engine::Application::screenWidth();
  const int height = engine::Application::screenHeight();
  // Only the height counts: 1920 by 1080 goes on, 2400 by 1079 stops here.
  if (height < 1080) return;
  for (const engine::Ref<engine::Canvas>& c : canvases) {
    engine::Canvas* canvas = c.get();
    engine::CanvasScaler* scaler = canvas ? canvas->gameObject().GetComponent<engine::CanvasScaler>() : nullptr;
    if (!scaler) {
      engine::Log::Warning("UIAdjuster on \"" + gameObject().Path() + "\": " +
                           (canvas ? "\"" + canvas->gameObject().Path() + "\" has no CanvasScaler" : "a canvas is missing"));
      continue;
    }
    scaler->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
  }
}

}  // namespace game
