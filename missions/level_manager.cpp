#include "missions/level_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/widgets/text.h"
#include "framework/game_manager.h"
#include "framework/player_hold.h"
#include "framework/save_data.h"
#include "missions/mission_button.h"
#include "missions/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
  ZORN_FIELD(t, spawnPoints);
  ZORN_FIELD(t, player);
  ZORN_FIELD(t, guns);
  ZORN_FIELD(t, coins);
  ZORN_FIELD(t, objectiveText);
  ZORN_FIELD(t, uiiii);
  ZORN_FIELD(t, hud);
  ZORN_FIELD(t, Inventorypanel);
  ZORN_FIELD(t, Objectives);
  t.message("Inventory", &LevelManager::Inventory)
      .message("close", &LevelManager::close)
      .message("Accept", &LevelManager::Accept);
}

namespace {
// Entry n - 1 of a per-level list, or null when the list is too short.
template <class T>
const T* ForLevel(const std::vector<T>& list, int level) {
  if (level < 1 || static_cast<size_t>(level) > list.size()) return nullptr;
  return &list[static_cast<size_t>(level - 1)];
}
}  // namespace

bool LevelManager::LevelAlreadySetUp() const {
  std::vector<LevelManager*> all;
  world().FindObjectsOfType(all, /*includeInactive=*/true);
  for (const LevelManager* m : all)
    if (m != this && m->setUp_) return true;
  return false;
}

void LevelManager::Start() {
  if (LevelAlreadySetUp()) {
    std::string carried;
    CarrySavedGuns(carried);
    return;
  }
  setUp_ = true;
  const int n = GameManager::Instance().CurrentLevel;
  const SaveData* save = SaveData::Instance.get();
  const int balance = save ? save->Coins : 0;
  if (engine::Text* label = coins.get()) label->text = std::to_string(balance);
  PlacePlayer(n);
  const std::string* objective = ForLevel(Objectives, n);
  if (!objective)
    engine::Log::Warning("LevelManager: no objective text for level " + std::to_string(n));
  else if (engine::Text* label = objectiveText.get())
    label->text = *objective;
  const bool early = n == 1 || n == 2;
  // A rig held by a drop or a cut-scene comes back at its hand-over, not here.
  if (!early && !PlayerHeld())
    if (engine::Transform* p = player.get()) p->gameObject().SetActive(true);
  for (const auto& control : uiiii) engine::SetActive(control, !early);
  if (!early) SetMissionButton(Inventorypanel.get(), false);
  if (early) engine::SetActive(hud, false);
  std::string carried;
  CarrySavedGuns(carried);
  if (engine::trace::On())
    engine::trace::Emit(kinds::LevelSetup, {{"level", n},
                                            {"coins", balance},
                                            {"objective", objective ? std::string_view(*objective) : ""},
                                            {"hud", !early},
                                            {"guns", carried}});
}

void LevelManager::PlacePlayer(int level) {
  const engine::Ref<engine::Transform>* entry = ForLevel(spawnPoints, level);
  const engine::Transform* at = entry ? entry->get() : nullptr;
  engine::Transform* p = player.get();
  // A rig that came in from a drop or a cut-scene stays where it was handed over.
  if (p && HandedOverBySequence(p->gameObject())) return;
  if (!at || !p) {
    engine::Log::Warning("LevelManager: no spawn point or no player for level " + std::to_string(level));
    return;
  }
  // A body is moved as a body, or the next physics step puts it back.
  if (auto* body = p->gameObject().GetComponent<engine::Rigidbody>()) body->SetPosition(at->position());
  p->SetPosition(at->position());
}

void LevelManager::CarrySavedGuns(std::string& carried) {
  const SaveData* save = SaveData::Instance.get();
  for (size_t i = 0; i < 5; ++i) {
    const bool owned = save && i < save->Guns.size() && save->Guns[i];
    if (!carried.empty()) carried += ' ';
    carried += owned ? 'T' : 'F';
    if (!owned || i >= guns.size()) continue;
    if (engine::GameObject* g = guns[i].get())
      if (auto* weapon = g->GetComponent<WeaponBehavior>()) weapon->haveWeapon = true;
  }
}

void LevelManager::Inventory() { engine::SetActive(Inventorypanel, true); }
void LevelManager::close() { engine::SetActive(Inventorypanel, false); }
void LevelManager::Accept() { GameManager::Instance().TaskComplete({&gameObject(), {}}); }

}  // namespace game
