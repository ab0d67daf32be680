#pragma once
// The help prompt on the help label. It first invites the player to press
// the help key ("Press F1 for controls"); once the player has moved and at
// least `fadeTime` seconds have passed it fades out over a second, and from
// then on each press of the help key shows or hides the full list of
// controls. Pressing the key while the prompt still shows jumps straight to
// the list, shown.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class FPSRigidBodyWalker;
class InputControl;

// Scene tuning of the help prompt.
struct HelpTextTuning {
  engine::Color textColor = engine::Color::White();  // colour of the prompt
  float fadeTime = 5;                                // seconds the prompt stays at least
};

class HelpText : public engine::Component, public HelpTextTuning {
 public:
  static constexpr const char* kTypeName = "HelpText";
  static void Reflect(engine::TypeBuilder<HelpText>& t);

  // The prompt's texts, as shown.
  static constexpr const char* kPrompt = "Press F1 for controls";
  static const char* const kHelpList;

  bool helpTextState = true;     // the help key was released since the last toggle
  bool helpTextEnabled = false;  // the full list is shown
  float startTime = 0;           // time of the first frame
  bool initialHide = true;       // the prompt has not yet been replaced by the list
  bool moveState = true;         // the player has not yet moved
  bool F1pressed = false;        // the help key was pressed before the prompt faded
  bool fadeState = false;        // the prompt has faded out
  float moveTime = 0;            // time from which the prompt may fade
  engine::Ref<engine::GameObject> playerObj;  // from the main camera's CameraControl

  void Start() override;
  void Update() override;

 private:
  enum class Shown { None, Prompt, Fading, List, Hidden };
  void Step(float now);
  void Report();

  engine::Ref<engine::Text> label_;
  engine::Ref<FPSRigidBodyWalker> walker_;
  engine::Ref<InputControl> input_;
  Shown reported_ = Shown::None;
};

}  // namespace game
