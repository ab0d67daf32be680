/*
 * Publishes the four bob vectors by field name so that animation clips can write them; nothing is
 * computed here.
 */
#include "player/cam_and_weap_anims.h"

#include "engine/core/reflect.h"

namespace game {

void CamAndWeapAnims::Reflect(engine::TypeBuilder<CamAndWeapAnims>& t) {
  t.field("camPosAnim", &CamAndWeapAnims::camPosAnim)
      .field("camAngleAnim", &CamAndWeapAnims::camAngleAnim)
      .field("weapPosAnim", &CamAndWeapAnims::weapPosAnim)
      .field("weapAngleAnim", &CamAndWeapAnims::weapAngleAnim);
}

}  // namespace game
