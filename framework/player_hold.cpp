#include "framework/player_hold.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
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
// The rigs a sequence has handed back where it left them.
std::vector<engine::Ref<engine::GameObject>>& HandedOver() {
  static std::vector<engine::Ref<engine::GameObject>> rigs;
  return rigs;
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
  engine::GameObject* rig = nullptr;
  for (const Hold& x : h)
    if (x.holder.get() == &holder) rig = x.player.get();
  h.erase(std::remove_if(h.begin(), h.end(), [&](const Hold& x) { return x.holder.get() == &holder; }), h.end());
  if (h.size() == before || !handBack) return;
  if (rig) HandedOver().push_back(rig);
  if (h.empty()) TellController();
}

bool HandedOverBySequence(const engine::GameObject& object) {
  auto& rigs = HandedOver();
  rigs.erase(std::remove_if(rigs.begin(), rigs.end(), [](const auto& r) { return !r; }), rigs.end());
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& r : rigs)
      if (r.get() == &t->gameObject()) return true;
  return false;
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

void ResetPlayerHolds() {
  Holds().clear();
  HandedOver().clear();
}

}  // namespace game
