#pragma once
// A scripted scene of two characters that ends by handing control to the
// player: 2.3 s after the start they walk their paths (the camera follows);
// the path's waypoint call "WaypointEvent" covers the screen, and 2 s later
// they are placed in cover and the camera at `CamPos` as the cover lifts;
// 2.8 s later `Female` walks on along `Girl2` while the camera moves; when
// she reaches her goal (ColCheck) she sits, and 2.3 s later the player, its
// controls and the HUD come back (the player's body over `SP`, wherever it
// had walked within its rig) and one objective is completed.
//
// From its first run to the hand-over it holds the player
// (framework/player_hold.h), out of the level controller's hands.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "framework/update_order.h"
#include "engine/math/types.h"

namespace engine {
class WaypointPath;
}

namespace game {

// Scene fields.
struct CutSceneTuning {
  engine::Ref<engine::GameObject> Male;
  engine::Ref<engine::GameObject> Female;
  engine::Ref<engine::GameObject> cam;
  engine::Ref<engine::GameObject> TransformGirl;
  engine::Ref<engine::GameObject> TransformBoy;
  engine::Ref<engine::GameObject> CamPos;
  engine::Ref<engine::WaypointPath> Girl2;
  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::GameObject> SP;
  std::vector<engine::Ref<engine::GameObject>> fpscontrols;
  engine::Ref<engine::GameObject> HUD;
  std::vector<engine::Ref<engine::GameObject>> Sounds;
};

class CutScene : public engine::Component, public CutSceneTuning {
 public:
  static constexpr const char* kTypeName = "CutScene";
  static constexpr int kExecutionOrder = game::update_order::kCutsceneCamera;
  static void Reflect(engine::TypeBuilder<CutScene>& t);

  // Run-time state.
  bool wpevent = false;
  engine::Vector3 temp{0, 0, 0};
  bool ColDetected = false;

  void WaypointEvent();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine WalkSequence();
  engine::Routine CoverSequence();
  engine::Routine MoveOnSequence();
  engine::Routine HandOverSequence();
  void PlaySound(size_t index);
  void Report(const char* step);
};

}  // namespace game
