#include "hud/help_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/widgets/text.h"
#include "hud/trace_kinds.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/main_player.h"

namespace game {

const char* const HelpText::kHelpList =
    "Mouse 1 : fire weapon\n"
    "Mouse 2 : raise sights or block\n"
    "Mouse 3 or C : toggle camera mode, hold in third person to zoom and rotate when moving\n"
    "W : forward\n"
    "S : backward\n"
    "A : strafe left\n"
    "D : strafe right\n"
    "Left Shift : sprint\n"
    "Left Ctrl : crouch\n"
    "X : prone\n"
    "Q : lean left\n"
    "E : lean right\n"
    "Space : jump\n"
    "F : use item, move item, move NPC\n"
    "R : reload\n"
    "B : fire mode\n"
    "H : holster weapon\n"
    "Backspace : drop weapon\n"
    "G : throw grenade\n"
    "Backslash : select grenade\n"
    "V : melee attack\n"
    "L : toggle flashlight (if weapon has one)\n"
    "T : enter bullet time\n"
    "Z : toggle deadzone aiming\n"
    "Esc or F2: Main Menu\n"
    "Tab : Pause\n";

void HelpText::Reflect(engine::TypeBuilder<HelpText>& t) {
  ZORN_FIELD(t, textColor);
  ZORN_FIELD(t, fadeTime);
  ZORN_FIELD(t, playerObj);
}

void HelpText::Start() {
  label_ = GetComponent<engine::Text>();
  if (!playerObj) playerObj = FindMainPlayer(world());
  if (engine::GameObject* p = playerObj.get()) {
    walker_ = p->GetComponent<FPSRigidBodyWalker>();
    input_ = p->GetComponent<InputControl>();
  }
  startTime = static_cast<float>(engine::Time::time());
  if (!engine::Application::hasKeyboard()) {
    // No key to press: the prompt never shows, and the help button shows
    // and hides the list from the start.
    fadeState = true;
    initialHide = false;
    if (engine::Text* t = label_.get()) {
      t->text = kHelpList;
      t->SetEnabled(false);
      t->color = textColor;
      t->color.a = 1;
    }
    Report();
    return;
  }
  if (engine::Text* t = label_.get()) {
    t->SetEnabled(true);
    t->text = kPrompt;
    t->color = textColor;
  }
  Report();
}

void HelpText::Update() {
  Step(static_cast<float>(engine::Time::time()));
  Report();
}

void HelpText::Step(float now) {
  engine::Text* label = label_.get();
  const InputControl* in = input_.get();
  const bool helpPress = in && in->helpPress;
  if (moveState) {
    if (const FPSRigidBodyWalker* w = walker_.get(); w && (std::abs(w->inputX) > 0.75f || std::abs(w->inputY) > 0.75f)) {
      moveState = false;
      moveTime = std::max(now, startTime + fadeTime);
    }
  }
  if (helpPress && (moveState || now < moveTime)) {
    moveState = false;
    F1pressed = true;
    moveTime = now;
  }
  if (fadeState || F1pressed) {
    if (initialHide) {
      if (label) {
        label->text = kHelpList;
        label->SetEnabled(false);
        label->color.a = 1;
      }
      initialHide = false;
    }
    if (!helpPress) {
      helpTextState = true;
      return;
    }
    if (helpTextState) {
      if (label) label->SetEnabled(!helpTextEnabled);
      helpTextEnabled = !helpTextEnabled;
      helpTextState = false;
    }
    return;
  }
  if (moveState || now <= startTime + fadeTime) return;
  if (now >= moveTime + 1) {
    fadeState = true;
  } else if (label) {
    label->color.a -= engine::Time::deltaTime();
  }
}

void HelpText::Report() {
  Shown now = Shown::Prompt;
  if (!initialHide) now = helpTextEnabled ? Shown::List : Shown::Hidden;
  else if (fadeState) now = Shown::Hidden;
  else if (const engine::Text* t = label_.get(); t && t->color.a < textColor.a) now = Shown::Fading;
  if (now == reported_) return;
  reported_ = now;
  static constexpr const char* kNames[] = {"", "prompt", "fading", "shown", "hidden"};
  engine::trace::Emit(kinds::Help, {{"state", kNames[static_cast<int>(now)]}});
}

}  // namespace game
