#include "framework/player_hold.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"

namespace game {

namespace {
struct Hold {
  engine::Ref<engine::Component> holder;
  engine::Ref<engine::GameObject> player;
};
std::vector<Hold>& Holds() {
  static std::vector<Hold> holds;
  return holds;
}
void DropGone() {
  auto& h = Holds();
  h.erase(std::remove_if(h.begin(), h.end(), [](const Hold& x) { return !x.holder; }), h.end());
}
void TellController() {
  if (LevelController* c = GameManager::LevelControllerOrNull()) c->PlayerHoldChanged();
}
}  // namespace

void HoldPlayer(engine::Component& holder, engine::GameObject* player) {
  DropGone();
  for (Hold& h : Holds())
    if (h.holder.get() == &holder) {
      h.player = player;
      return;
    }
  const bool first = !PlayerHeld();
  Holds().push_back({&holder, player});
  if (first) TellController();
}

void ReleasePlayer(engine::Component& holder, bool handBack) {
  DropGone();
  auto& h = Holds();
  const auto before = h.size();
  h.erase(std::remove_if(h.begin(), h.end(), [&](const Hold& x) { return x.holder.get() == &holder; }), h.end());
  if (h.size() == before || !h.empty() || !handBack) return;
  TellController();
}

bool PlayerHeld() {
  for (const Hold& h : Holds())
    if (h.holder) return true;
  return false;
}

engine::GameObject* HeldPlayer() {
  for (const Hold& h : Holds())
    if (h.holder && h.player) return h.player.get();
  return nullptr;
}

void ResetPlayerHolds() { Holds().clear(); }

}  // namespace game
