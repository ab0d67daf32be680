#pragma once
// The player's action record: the input kit's named buttons and axes turned
// into flags and values once per frame, before any other player or weapon
// component runs. Everyone else reads these fields instead of the kit, so the
// character can be driven by on-screen controls, a pad, keys or a script, and
// cut off from input in one place: with no FPSPlayer on the object the record
// is left as it is, except that fire is let go.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "framework/update_order.h"
#include "player/fps_player.h"

namespace game {

class InputControl : public engine::Component {
 public:
  static constexpr const char* kTypeName = "InputControl";
  // Before every reader of the record.
  static constexpr int kExecutionOrder = game::update_order::kInput;
  static void Reflect(engine::TypeBuilder<InputControl>& t);

  engine::Ref<FPSPlayer> FPSPlayerComponent;

  bool fireHold = false;
  bool firePress = false;
  bool reloadPress = false;
  bool fireModePress = false;
  bool jumpHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool zoomHold = false;
  bool zoomPress = false;
  bool leanLeftHold = false;
  bool leanRightHold = false;
  bool useHold = false;
  bool usePress = false;
  bool usePressUp = false;
  bool toggleCameraHold = false;
  bool toggleCameraDown = false;
  bool grenadeHold = false;
  bool deadzonePress = false;
  bool meleePress = false;
  bool flashlightPress = false;
  bool holsterPress = false;
  bool dropPress = false;
  bool bulletTimePress = false;
  bool helpPress = false;
  bool menuPress = false;
  bool pausePress = false;
  bool selectNextPress = false;
  bool selectPrevPress = false;
  bool selectGrenPress = false;
  bool selectWeap1Press = false;
  bool selectWeap2Press = false;
  bool selectWeap3Press = false;
  bool selectWeap4Press = false;
  bool selectWeap5Press = false;
  bool selectWeap6Press = false;
  bool selectWeap7Press = false;
  bool selectWeap8Press = false;
  bool selectWeap9Press = false;
  bool selectWeap0Press = false;
  float mouseWheel = 0;
  bool leftHold = false;
  bool rightHold = false;
  bool forwardHold = false;
  bool backHold = false;
  float moveXButton = 0;
  float moveYButton = 0;
  float deadzone = 0.2f;  // of both sticks
  engine::Vector2 moveInput{0, 0};
  engine::Vector2 lookInput{0, 0};
  float moveX = 0;  // strafe, right positive, in [-1, 1]
  float moveY = 0;  // forward positive, in [-1, 1]
  float lookX = 0;  // not clamped
  float lookY = 0;
  bool xboxDpadLeftHold = false;
  bool xboxDpadRightHold = false;
  bool xboxDpadUpHold = false;
  bool xboxDpadDownHold = false;
  bool xboxDpadLeftPress = false;
  bool xboxDpadRightPress = false;
  bool xboxDpadUpPress = false;
  bool xboxDpadDownPress = false;
  // Latches: the pad is already held to that side.
  bool xbdpLstate = false;
  bool xbdpRstate = false;
  bool xbdpUstate = false;
  bool xbdpDstate = false;

  void Start() override;
  void Update() override;

  // The look-stick response curve: the signed square x|x|. The per-frame look
  // value is this curve after the dead zone, times the smoothed frame duration
  // relative to a 60 fps frame.
  static float AccelerateInput(float x);
  // The stick dead zone: nothing below `deadzone`, then rescaled so the edge
  // of the dead zone is 0 and length 1 stays 1. Not clamped.
  static engine::Vector2 ApplyDeadzone(engine::Vector2 v, float deadzone);
};

}  // namespace game
