// WeaponBehavior: the weapon's own light, and the tint of the weapon model
// when it is in shadow.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::WeaponLight() {
  if (!useLight || !camera_) return;
  // In third person without zoom the spot light is not moved here and stays where it was last put.
  if ((!ps_.thirdPerson || ps_.zoomed) && spot) {
    engine::Quaternion q = lightBaseObj ? lightBaseObj->rotation() : camera_->rotation();
    if (flipLightFacing) q = q * engine::AngleAxis(180, {0, 1, 0});
    spot->transform().SetPositionAndRotation(camera_->position(), q);
  }
  // The zoom button works the light only when useZoomSwitch is set. One flag drives the cone and
  // both lights, so they can't drift apart.
  if (ps_.flashlightPress || (ps_.zoomPress && useZoomSwitch)) {
    lightOn = !lightOn;
    PlaySound(otherfx_, noammoSnd);
    engine::SetActive(lightConeMesh, lightOn);
    if (spot) spot->SetEnabled(lightOn);
    if (point) point->SetEnabled(lightOn);
  }
}

void WeaponBehavior::Shading(double now, float smoothDt) {
  if (materialList_.empty()) return;
  const float f = 5 * smoothDt;
  const engine::Color white = engine::Color::White();
  engine::Color target = white;
  if (shadeWeapon && sunLightObj && camera_) {
    if (now - lastUpdate_ > updateInterval) {
      lastUpdate_ = static_cast<float>(now);
      litPos_ = camera_->position() - camera_->up() * 0.25f;
      if (!manualShadingMode) shaded = engine::Physics::Linecast(litPos_, sunLightObj->position(), bulletMask);
    }
    if (shaded) {
      if (!(shadeColor.r < smoothedColor_.r)) return;
      target = shadeColor;
    }
  } else {
    shaded = false;
  }
  smoothedColor_ = engine::Lerp(smoothedColor_, target, f);
  for (engine::Material* m : materialList_) m->SetColor("_Color", smoothedColor_);
}

}  // namespace game
