#pragma once
// The scene fields every pickup declares (for the pickups' .cpp files, which
// include engine/core/reflect.h): `removeOnUse`, the two sounds and the
// crosshair icon under the name the pickup's scenes give it.
#include "engine/audio/audio_clip.h"
#include "engine/core/reflect.h"
#include "engine/services/sprite_asset.h"

namespace game {

template <class T>
void ReflectPickupFields(engine::TypeBuilder<T>& t, const char* iconField) {
  ZORN_FIELD(t, removeOnUse);
  ZORN_FIELD(t, pickupSound);
  ZORN_FIELD(t, fullSound);
  t.field(iconField, &T::pickupIcon);
}

}  // namespace game
