#pragma once
// The seam between GameManager and the level controller of a gameplay scene.
//
// GameManager never names the controller's class. On every game event it
// takes the active scene object tagged "GameController" and the first
// component on it that implements LevelController, and calls it:
//
//   TaskComplete()          -> OnLevelCheck(0)        (after Objectives - 1)
//   GameLoose(reason)       -> OnLevelCheck(reason)   (first loss only)
//   PauseTimer()            -> TimerPaused = true
//   ResumeTimer()           -> TimerPaused = false
//   SwitchPlayer(i, active) -> SwitchPlayer(i, active)
//
// The level controller plugs in by deriving from both:
//
//   class Zorn_GameController : public engine::Component, public game::LevelController {
//     void OnLevelCheck(int reasonIndex) override;
//     void SwitchPlayer(int PlayerIndex, bool isActive) override;
//     // TimerPaused is inherited: the once-a-second timer skips its tick while it is true.
//   };
//
// and by sitting on the object tagged "GameController".
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class LevelController {
 public:
  virtual ~LevelController() = default;

  // The countdown of a timed level is paused.
  bool TimerPaused = false;

  // Runs the level check after an objective was done (reason 0) or the
  // level was lost (the loss reason index).
  virtual void OnLevelCheck(int reasonIndex) = 0;
  // Hands control to player character `index` (0-based); `isActive` says
  // whether the character that had control is deactivated.
  virtual void SwitchPlayer(int index, bool isActive) = 0;
  // A scripted sequence took the player or gave it back
  // (framework/player_hold.h): the player's rig and controls go off, or on
  // again.
  virtual void PlayerHoldChanged() {}
  // The text of loss reason `reasonIndex`, empty when there is none.
  virtual std::string_view LossReasonName(int /*reasonIndex*/) const { return {}; }
  // The finish point of the objective now to be done, or null.
  virtual const engine::GameObject* CurrentFinishPoint() const { return nullptr; }
  // Whether `object` is the finish point of any objective of the level.
  virtual bool IsFinishPoint(const engine::GameObject& /*object*/) const { return false; }
};

}  // namespace game
