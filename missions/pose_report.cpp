#include "missions/pose_report.h"

#include "ai/ai.h"
#include "ai/character_damage.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "missions/trace_kinds.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

void PoseReport::Reflect(engine::TypeBuilder<PoseReport>& t) {
  t.message("TracePose", &PoseReport::TracePose).message("TraceNpcs", &PoseReport::TraceNpcs);
}

void PoseReport::Schedule::Start(float seconds) {
  every = seconds > 0 ? seconds : 0;
  next = engine::Time::unscaledTime();
}

bool PoseReport::Schedule::Due() {
  const double now = engine::Time::unscaledTime();
  if (every <= 0 || now < next) return false;
  next += every;
  // A stall longer than the interval gives one line, not a burst.
  if (next < now) next = now + every;
  return true;
}

void PoseReport::TracePose(float seconds) { player_.Start(seconds); }
void PoseReport::TraceNpcs(float seconds) { npcs_.Start(seconds); }

void PoseReport::Update() {
  if (!engine::trace::On()) return;
  if (player_.Due()) EmitPlayer();
  if (npcs_.Due()) EmitNpcs();
}

void PoseReport::EmitPlayer() const {
  const FPSPlayer* p = world().FindObjectOfType<FPSPlayer>();
  if (!p) return;
  const FPSRigidBodyWalker* walker = p->FPSWalkerComponent.get();
  const engine::GameObject* cam = walker ? walker->CameraObj.get() : nullptr;
  const engine::Vector3 view = (cam ? cam->transform() : p->transform()).eulerAngles();
  // Pitch from -180 to 180, up positive.
  const float pitch = -(view.x > 180 ? view.x - 360 : view.x);
  const auto* weapon = dynamic_cast<const WeaponBehavior*>(p->currentWeapon());
  const kinds::TracePosition at(p->transform().position());
  engine::trace::Emit(kinds::PlayerPose,
                      {{"object", p->gameObject().Path()},
                       {"position", at.view()},
                       {"yaw", view.y},
                       {"pitch", pitch},
                       {"hit_points", p->hitPoints},
                       {"weapon", weapon ? std::string_view(weapon->gameObject().name) : std::string_view()},
                       {"ammo", weapon ? weapon->bulletsLeft : -1},
                       {"stance", walker ? walker->StanceName() : "stand"}});
}

void PoseReport::EmitNpcs() {
  found_.clear();
  world().FindObjectsOfType(found_);
  for (const AI* npc : found_) {
    const CharacterDamage* life = npc->GetComponent<CharacterDamage>();
    if (life && life->hitPoints <= 0) continue;
    const kinds::TracePosition at(npc->transform().position());
    engine::trace::Emit(kinds::NpcPose, {{"object", npc->gameObject().Path()},
                                         {"position", at.view()},
                                         {"faction", npc->factionNum},
                                         {"hit_points", life ? life->hitPoints : 0.0f},
                                         {"state", npc->mode()}});
  }
}

}  // namespace game
