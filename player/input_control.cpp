#include "player/input_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace game {

using engine::Input;
using engine::Vector2;

namespace {

// Triggers count as pulled strictly above this (a 32-bit float, so a value
// of exactly 0.1 is not pulled).
constexpr float kTriggerThreshold = 0.1f;

// One side pair of the direction pad from its axis value. Going straight
// from one side to the other (both changes between two frames) also ends the
// other side's press, so a press never lasts more than its first frame.
void DpadAxis(float v, bool& posHold, bool& negHold, bool& posPress, bool& negPress, bool& posLatch,
              bool& negLatch) {
  if (v > 0) {
    posHold = true;
    negHold = false;
    negLatch = false;
    negPress = false;
    posPress = !posLatch;
    posLatch = true;
  } else if (v < 0) {
    posHold = false;
    negHold = true;
    posLatch = false;
    posPress = false;
    negPress = !negLatch;
    negLatch = true;
  } else {
    posHold = negHold = posPress = negPress = posLatch = negLatch = false;
  }
}

}  // namespace

void InputControl::Reflect(engine::TypeBuilder<InputControl>& t) { t.field("deadzone", &InputControl::deadzone); }

void InputControl::Start() { FPSPlayerComponent = gameObject().GetComponent<FPSPlayer>(); }

float InputControl::AccelerateInput(float x) { return x * std::fabs(x); }

Vector2 InputControl::ApplyDeadzone(Vector2 v, float d) {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  // A zero vector has no direction, and a dead zone of 1 or more leaves no
  // range to rescale into: both give no input.
  if (m < d || m == 0 || d >= 1) return {0, 0};
  return v / m * ((m - d) / (1 - d));
}

void InputControl::Update() {
  // 1. No player: input is cut off.
  if (!FPSPlayerComponent) {
    fireHold = false;
    return;
  }

  // 2. Digital movement.
  leftHold = Input::GetButton("Left");
  rightHold = Input::GetButton("Right");
  forwardHold = Input::GetButton("Forward");
  backHold = Input::GetButton("Back");
  moveXButton = leftHold == rightHold ? 0.0f : (leftHold ? -1.0f : 1.0f);
  moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);

  // 3. Movement stick.
  moveInput = ApplyDeadzone({Input::GetAxis("Joystick Move X"), Input::GetAxis("Joystick Move Y")}, deadzone);

  // 4. Look stick: the curve, the dead zone on the curved vector, then the
  // share of a 60 fps frame this frame is. The dead zone comes before the frame
  // scale so the stick turns the view at the same rate at any frame rate.
  lookInput = ApplyDeadzone(
                  {AccelerateInput(Input::GetAxis("Joystick Look X")), AccelerateInput(Input::GetAxis("Joystick Look Y"))},
                  deadzone) *
              (engine::Time::smoothDeltaTime() * 60.0f);

  // 5. Movement, clamped.
  moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
  moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);

  // 6. Look, not clamped.
  lookX = Input::GetAxisRaw("Mouse X") + lookInput.x;
  lookY = Input::GetAxisRaw("Mouse Y") + lookInput.y;

  // 7. Triggers first; the buttons are asked only when the trigger is not pulled.
  fireHold = Input::GetAxisRaw("Xbox R Trigger") > kTriggerThreshold || Input::GetButton("Fire");
  zoomHold = Input::GetAxisRaw("Xbox L Trigger") > kTriggerThreshold || Input::GetButton("Zoom");

  // 8, 9. Direction pad: a press lasts one frame and re-arms at the centre.
  DpadAxis(Input::GetAxis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
           xboxDpadLeftPress, xbdpRstate, xbdpLstate);
  DpadAxis(Input::GetAxis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress, xboxDpadDownPress,
           xbdpUstate, xbdpDstate);

  // 10. Wheel.
  mouseWheel = Input::GetAxis("Mouse Scroll Wheel");

  // 11. Buttons.
  firePress = Input::GetButtonDown("Fire");
  zoomPress = Input::GetButtonDown("Zoom");
  reloadPress = Input::GetButtonDown("Reload");
  fireModePress = Input::GetButtonDown("Fire Mode");
  jumpHold = Input::GetButton("Jump");
  jumpPress = Input::GetButtonDown("Jump");
  crouchHold = Input::GetButton("Crouch");
  proneHold = Input::GetButton("Prone");
  sprintHold = Input::GetButton("Sprint");
  leanLeftHold = Input::GetButton("Lean Left");
  leanRightHold = Input::GetButton("Lean Right");
  useHold = Input::GetButton("Use");
  usePress = Input::GetButtonDown("Use");
  usePressUp = Input::GetButtonUp("Use");
  toggleCameraHold = Input::GetButton("Toggle Camera");
  toggleCameraDown = Input::GetButtonDown("Toggle Camera");
  grenadeHold = Input::GetButton("Throw Grenade");
  meleePress = Input::GetButtonDown("Melee Attack");
  flashlightPress = Input::GetButtonDown("Toggle Flashlight");
  holsterPress = Input::GetButtonDown("Holster Weapon");
  dropPress = Input::GetButtonDown("Drop Weapon");
  bulletTimePress = Input::GetButtonDown("Bullet Time");
  deadzonePress = Input::GetButtonDown("Toggle Deadzone Aiming");
  helpPress = Input::GetButtonDown("Help");
  menuPress = Input::GetButtonDown("Main Menu");
  pausePress = Input::GetButtonDown("Pause");
  selectNextPress = Input::GetButtonDown("Select Next Weapon");
  selectPrevPress = Input::GetButtonDown("Select Previous Weapon");
  selectGrenPress = Input::GetButtonDown("Select Next Grenade");
  selectWeap1Press = Input::GetButtonDown("Select Weapon 1");
  selectWeap2Press = Input::GetButtonDown("Select Weapon 2");
  selectWeap3Press = Input::GetButtonDown("Select Weapon 3");
  selectWeap4Press = Input::GetButtonDown("Select Weapon 4");
  selectWeap5Press = Input::GetButtonDown("Select Weapon 5");
  selectWeap6Press = Input::GetButtonDown("Select Weapon 6");
  selectWeap7Press = Input::GetButtonDown("Select Weapon 7");
  selectWeap8Press = Input::GetButtonDown("Select Weapon 8");
  selectWeap9Press = Input::GetButtonDown("Select Weapon 9");
  selectWeap0Press = Input::GetButtonDown("Select Weapon 0");
}

}  // namespace game
