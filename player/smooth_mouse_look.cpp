/*
 * Each frame adds look input to a yaw and a pitch, puts pending recoil on top and turns the object
 * toward the sum. Start supplies the base rotation, the first yaw and the input source that Update
 * relies on. rotationX and rotationY exclude the pending recoil, which stays in recoilX and
 * recoilY until Update folds it in.
 */
#include "player/smooth_mouse_look.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/input/cursor.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "player/input_control.h"

namespace game {

using engine::Time;
using engine::Vector3;

void SmoothMouseLook::Reflect(engine::TypeBuilder<SmoothMouseLook>& t) {
  using S = SmoothMouseLook;
  t.field("sensitivity", &S::sensitivity)
      .field("minimumX", &S::minimumX)
      .field("maximumX", &S::maximumX)
      .field("minimumY", &S::minimumY)
      .field("maximumY", &S::maximumY)
      .field("smoothSpeed", &S::smoothSpeed)
      .field("invertVerticalLook", &S::invertVerticalLook)
      .field("playerObj", &S::playerObj);
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
  // fmod keeps the sign, so 365 becomes 5 and -370 becomes -10. With the default yaw limits the
  // view therefore wraps and does not stick at 360.
  angle = std::fmod(angle, 360.0f);
  return engine::Clamp(angle, min, max);
}

void SmoothMouseLook::Start() {
  sensitivityAmt = sensitivity;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->freezeRotation = true;
  // Read once: later turns of the parent do not change the base rotation.
  if (engine::Transform* p = transform().parent()) originalRotation = engine::Euler(p->eulerAngles());
  if (engine::GameObject* p = playerObj.get()) input_ = p->GetComponent<InputControl>();
  engine::Cursor::SetVisible(!engine::Cursor::lockingAllowed());
  // Start from the way the object faces in the scene.
  rotationX = transform().localEulerAngles().y;
}

void SmoothMouseLook::Update() {
  const float ts = Time::timeScale();
  const float sdt = Time::smoothDeltaTime();
  // A stopped clock frees the cursor and leaves the view alone; it also keeps the division by ts
  // below from meeting zero.
  if (ts == 0 || sdt == 0) {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    return;
  }
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  engine::Cursor::SetVisible(false);
  const float lookX = input_ ? input_->lookX : 0;
  const float lookY = input_ ? input_->lookY : 0;
  const float oldX = rotationX;
  if (!dzAiming) {
    rotationX += lookX * sensitivityAmt * ts;
    rotationY += (invertVerticalLook ? -1 : 1) * lookY * sensitivityAmt * ts;
  }
  // Recoil that would push past the limit is taken into the pitch now.
  if (maximumY - lookY * sensitivityAmt * ts < recoilY) {
    // Moving recoil into the pitch leaves rotationY + recoilY unchanged.
    rotationY += recoilY;
    recoilY = 0;
  }
  if (maximumX - lookX * sensitivityAmt * ts < recoilX) {
    rotationX += recoilX;
    recoilX = 0;
  }
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  // The limits shift by the recoil so that the sum stays within them: with recoilY 5, rotationY is
  // held in [-90, 80] and the sum in [-85, 85].
  rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
  inputY = rotationY + recoilY;

  xQuaternion = engine::AngleAxis(rotationX + recoilX, Vector3(0, 1, 0));
  yQuaternion = engine::AngleAxis(rotationY + recoilY, Vector3(-1, 0, 0));
  horizontalDelta = engine::DeltaAngle(oldX, rotationX);

  // In third person the angles and quaternions above are still updated, but this object is not
  // turned.
  if (thirdPerson) return;
  const engine::Quaternion target = originalRotation * xQuaternion * yQuaternion;
  engine::Quaternion q;
  // Just after playerMovedTime the view snaps to the target. Otherwise it covers a share of the
  // remaining turn: smoothSpeed 0.35 at 1/60 s and time scale 1 gives 0.35 per frame.
  if (Time::time() < playerMovedTime + 0.1)
    q = target;
  else
    q = engine::Slerp(transform().rotation(), target, engine::Clamp01(smoothSpeed * sdt * 60 / ts));
  const Vector3 e = engine::EulerAngles(q);
  transform().SetEulerAngles({e.x, e.y, 0});
}

}  // namespace game
