#include "missions/mission_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"

namespace game {

void SetMissionButton(engine::GameObject* panel, bool unlocked) {
  engine::Transform* child = panel ? panel->transform().GetChild(kMissionButtonChild) : nullptr;
  if (!child) return;
  if (auto* image = child->gameObject().GetComponent<engine::Image>()) image->SetEnabled(unlocked);
  if (auto* button = child->gameObject().GetComponent<engine::Button>()) button->interactable = unlocked;
}

}  // namespace game
