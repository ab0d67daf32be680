#include "engine/render/fog_settings.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/render_world.h"

namespace engine {

void FogSettings::Reflect(TypeBuilder<FogSettings>& t) {
  ZORN_FIELD(t, fog);
  ZORN_FIELD(t, fogMode);
  ZORN_FIELD(t, fogColor);
  ZORN_FIELD(t, fogDensity);
  ZORN_FIELD(t, fogStartDistance);
  ZORN_FIELD(t, fogEndDistance);
  ZORN_FIELD(t, setSkyColor);
  ZORN_FIELD(t, skyColor);
}

void FogSettings::OnEnable() {
  RenderSettings& s = RenderSettings::Of(gameObject().world());
  replaced_ = s;
  applied_ = true;
  s.fog = fog;
  s.fogMode = fogMode;
  s.fogColor = fogColor;
  s.fogDensity = fogDensity;
  s.fogStartDistance = fogStartDistance;
  s.fogEndDistance = fogEndDistance;
  if (setSkyColor) s.skyColor = skyColor;
}

void FogSettings::OnDisable() {
  if (!applied_) return;
  applied_ = false;
  RenderWorld* rw = RenderWorld::Find(gameObject().world());
  if (!rw) return;
  RenderSettings& s = rw->settings;
  // Someone changed the fog since (a new scene's settings, the view under
  // water): theirs stands.
  if (s.fog != fog || s.fogMode != fogMode || s.fogColor != fogColor || s.fogStartDistance != fogStartDistance ||
      s.fogEndDistance != fogEndDistance || s.fogDensity != fogDensity)
    return;
  s.fog = replaced_.fog;
  s.fogMode = replaced_.fogMode;
  s.fogColor = replaced_.fogColor;
  s.fogDensity = replaced_.fogDensity;
  s.fogStartDistance = replaced_.fogStartDistance;
  s.fogEndDistance = replaced_.fogEndDistance;
  if (setSkyColor) s.skyColor = replaced_.skyColor;
}

}  // namespace engine
