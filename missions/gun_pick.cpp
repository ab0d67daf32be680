#include "missions/gun_pick.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "framework/game_manager.h"
#include "framework/layers.h"
#include "missions/mission_button.h"
#include "missions/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

void GunPick::Reflect(engine::TypeBuilder<GunPick>& t) {
  ZORN_FIELD(t, armr);
  ZORN_FIELD(t, gun);
  ZORN_FIELD(t, panel);
}

namespace {
void TracePickup(const engine::GameObject& picked, const char* item, const engine::GameObject& by) {
  if (engine::trace::On())
    engine::trace::Emit(kinds::MissionPickup, {{"object", picked.Path()}, {"item", item}, {"by", by.Path()}});
}
void RemoveMarker(engine::GameObject& picked) {
  if (auto* marker = picked.GetComponent<engine::MinimapMarker>()) marker->Remove();
}
}  // namespace

void GunPick::OnTriggerEnter(engine::Collider& other) { Touched(other.gameObject()); }

void GunPick::OnCollisionEnter(const engine::Collision& c) {
  if (c.gameObject) Touched(*c.gameObject);
}

void GunPick::Touched(engine::GameObject& other) {
  // A picked object is switched off at once; a second contact in the same
  // step finds it inactive and takes nothing.
  if (!other.activeInHierarchy()) return;
  if (other.CompareTag("Gun"))
    PickGun(other);
  else if (other.CompareTag("Vest"))
    PickVest(other);
}

void GunPick::PickGun(engine::GameObject& picked) {
  if (engine::GameObject* g = gun.get())
    if (auto* weapon = g->GetComponent<WeaponBehavior>()) weapon->haveWeapon = true;
  SetMissionButton(panel.get(), true);
  RemoveMarker(picked);
  for (const char* model : {"Player Character Model", "Player Character Model(Clone)"})
    if (engine::GameObject* o = world().Find(model)) o->SetActive(false);
  TracePickup(picked, "gun", gameObject());
  // The gun is taken: left in the level it would complete an objective on every touch.
  picked.SetActive(false);
  GameManager::Instance().TaskComplete({&gameObject(), {}});
}

void GunPick::PickVest(engine::GameObject& vest) {
  gameObject().tag = "Untagged";
  gameObject().SetLayer(layers::kLevelObjects);
  engine::SetActive(armr, true);
  armour = true;
  vestFrame_ = engine::Time::frameCount();
  RemoveMarker(vest);
  TracePickup(vest, "vest", gameObject());
  vest.SetActive(false);
  StartRoutine("VestSequence", VestSequence());
}

engine::Routine GunPick::VestSequence() {
  co_await engine::Wait(kVestSeconds);
  gameObject().tag = "Player";
  gameObject().SetLayer(layers::kPlayer);
}

void GunPick::Update() {
  if (!armour || engine::Time::frameCount() == vestFrame_) return;
  engine::GameObject* bar = armr.get();
  engine::Image* image = bar ? bar->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  // Steps of 0.005 summed in floats leave a crumb (about 1e-6) where the
  // 200th should reach nothing: what is left of less than half a step is none.
  float left = std::clamp(image->fillAmount() - kDrainPerFrame, 0.0f, 1.0f);
  if (left < kDrainPerFrame / 2) left = 0;
  image->SetFillAmount(left);
  if (left == 0) {
    armour = false;
    bar->SetActive(false);
  }
}

}  // namespace game
