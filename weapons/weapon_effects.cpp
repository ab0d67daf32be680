#include "weapons/weapon_effects.h"

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "framework/layers.h"
#include "player/fps_rigid_body_walker.h"
#include "player/main_player.h"
#include "player/smooth_mouse_look.h"
#include "player/weapon_links.h"
#include "weapons/fade_out_decals.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/play_clip_at.h"
#include "weapons/trace_kinds.h"
#include "weapons/weapon_behavior.h"

namespace game {

namespace {
engine::Ref<WeaponEffects> g_instance;

using ObjField = engine::Ref<engine::GameObject> WeaponEffects::*;
using ClipField = ClipList WeaponEffects::*;

// What each surface tag shows and sounds like; the last row is every other tag.
struct Surface {
  // Compared exactly, including case.
  std::string_view tag;
  ObjField impact;
  bool tilt;  // the newest particles get their speeds scattered along the normal
  ClipField sounds;
  ClipField meleeSounds;
};
// The rows hold pointers to members, so the table is constant while the objects and clips come
// from the instance in use. Water and Glass name one clip list twice because they have no melee
// list. The fallback row pairs the metal particles with the default sounds and leaves tilt off. It
// must stay last, since SurfaceOf returns it by position.
constexpr Surface kSurfaces[] = {
    {"Dirt", &WeaponEffects::dirtImpact, true, &WeaponEffects::defaultImpactSounds,
     &WeaponEffects::defaultImpactSoundsMelee},
    {"Metal", &WeaponEffects::metalImpact, true, &WeaponEffects::metalImpactSounds,
     &WeaponEffects::metalImpactSoundsMelee},
    {"Wood", &WeaponEffects::woodImpact, true, &WeaponEffects::woodImpactSounds,
     &WeaponEffects::woodImpactSoundsMelee},
    {"Water", &WeaponEffects::waterImpact, false, &WeaponEffects::waterImpactSounds,
     &WeaponEffects::waterImpactSounds},
    {"Glass", &WeaponEffects::glassImpact, false, &WeaponEffects::glassImpactSounds,
     &WeaponEffects::glassImpactSounds},
    {"Flesh", &WeaponEffects::fleshImpact, false, &WeaponEffects::fleshImpactSounds,
     &WeaponEffects::fleshImpactSoundsMelee},
    {"Stone", &WeaponEffects::stoneImpact, true, &WeaponEffects::stoneImpactSounds,
     &WeaponEffects::stoneImpactSoundsMelee},
    {"", &WeaponEffects::metalImpact, false, &WeaponEffects::defaultImpactSounds,
     &WeaponEffects::defaultImpactSoundsMelee},
};

const Surface& SurfaceOf(std::string_view tag) {
  for (const Surface& s : kSurfaces)
    if (s.tag == tag) return s;
  // An unknown tag such as "Sand" ends here; an empty tag, which also stands for a missing
  // collider, already matches the last row in the loop.
  return kSurfaces[std::size(kSurfaces) - 1];
}

// Tags that never take a bullet hole.
bool RefusesHoles(const engine::GameObject& o) {
  for (std::string_view tag : {"NoHitMark", "PickUp", "Flesh", "Usable", "Water"})
    if (o.CompareTag(tag)) return true;
  return false;
}
}  // namespace

void WeaponEffects::Reflect(engine::TypeBuilder<WeaponEffects>& t) {
  ZORN_FIELD(t, dirtImpact);
  ZORN_FIELD(t, metalImpact);
  ZORN_FIELD(t, woodImpact);
  ZORN_FIELD(t, waterImpact);
  ZORN_FIELD(t, glassImpact);
  ZORN_FIELD(t, fleshImpact);
  ZORN_FIELD(t, stoneImpact);
  ZORN_FIELD(t, explosion);
  ZORN_FIELD(t, npcTracerParticles);
  ZORN_FIELD(t, playerTracerParticles);
  ZORN_FIELD(t, bubbleParticles);
  ZORN_FIELD(t, waterSplash);
  ZORN_FIELD(t, rippleEffect);
  ZORN_FIELD(t, bubblesEffect);
  ZORN_FIELD(t, splashTrail);
  ZORN_FIELD(t, dirtMarksID);
  ZORN_FIELD(t, metalMarksID);
  ZORN_FIELD(t, woodMarksID);
  ZORN_FIELD(t, glassMarksID);
  ZORN_FIELD(t, stoneMarksID);
  ZORN_FIELD(t, dirtMarksMeleeID);
  ZORN_FIELD(t, metalMarksMeleeID);
  ZORN_FIELD(t, woodMarksMeleeID);
  ZORN_FIELD(t, defaultImpactSounds);
  ZORN_FIELD(t, metalImpactSounds);
  ZORN_FIELD(t, woodImpactSounds);
  ZORN_FIELD(t, waterImpactSounds);
  ZORN_FIELD(t, glassImpactSounds);
  ZORN_FIELD(t, fleshImpactSounds);
  ZORN_FIELD(t, stoneImpactSounds);
  ZORN_FIELD(t, defaultImpactSoundsMelee);
  ZORN_FIELD(t, metalImpactSoundsMelee);
  ZORN_FIELD(t, woodImpactSoundsMelee);
  ZORN_FIELD(t, fleshImpactSoundsMelee);
  ZORN_FIELD(t, stoneImpactSoundsMelee);
  ZORN_FIELD(t, hitVolumeAmt);
}

WeaponEffects* WeaponEffects::instance() { return g_instance.get(); }

void WeaponEffects::Awake() {
  g_instance = this;
  // GetParticles is handed this storage as a raw pointer with kParticleBuffer as its limit, so the
  // vector must really hold that many elements and must not shrink later.
  activeParticles_.resize(kParticleBuffer);
}

// Searching the world is costly, so the inventory found is kept and looked up again only when it
// is gone or its object is inactive. A failed search stores null, which makes the next call search
// again.
WeaponBehavior* WeaponEffects::PlayerWeapon() {
  engine::Component* inv = inventory_.get();
  if (!inv || !inv->gameObject().activeInHierarchy()) {
    // The player in play has changed (or this is the first call).
    auto* link = world().FindObjectOfType<InventoryLink>();
    inv = dynamic_cast<engine::Component*>(link);
    inventory_ = inv;
  }
  // The cache holds the component side of the object, so the link interface is reached by a
  // cross-cast. A null inv passes through the cast as null and the method returns null.
  auto* link = dynamic_cast<InventoryLink*>(inv);
  return link ? dynamic_cast<WeaponBehavior*>(link->currentWeapon()) : nullptr;
}

// Emits first, then reads the live particles back and gives the ones just emitted a new velocity.
// This relies on new particles standing at the end of the list. Without tilt they keep the
// velocities the system gave them.
void WeaponEffects::Burst(engine::ParticleSystem& ps, const engine::Vector3& direction, bool tilt) {
  const int emitted = ps.Burst();
  if (!tilt || emitted <= 0) return;
  const int n = ps.GetParticles(activeParticles_.data(), kParticleBuffer);
  const float speed = ps.startSpeed;
  // With 40 particles alive and 12 just emitted, this visits indices 39 down to 28. The test
  // against zero matters when more were emitted than the buffer returned.
  for (int i = n - 1; i >= 0 && i >= n - emitted; --i) {
    // About half the particles go faster than the start speed and the rest at or below it: a start
    // speed of 4 gives 5 to 7 or 0.4 to 4.
    const float s = engine::Random::Value() > 0.5f
                        ? speed + speed * engine::Clamp(engine::Random::Value(), 0.25f, 0.75f)
                        : speed * engine::Clamp(engine::Random::Value(), 0.1f, 1.0f);
    // The whole velocity is replaced, so the particles differ in speed but not in direction, and a
    // zero direction would leave them standing still.
    activeParticles_[static_cast<size_t>(i)].velocity = direction * s;
  }
  ps.SetParticles(activeParticles_.data(), n);
}

bool WeaponEffects::ImpactEffects(const engine::Collider* hitcol, const engine::Vector3& hitPoint, bool NpcAttack,
                                  bool meleeAttack, const engine::Vector3& rayNormal) {
  WeaponBehavior* weapon = NpcAttack ? nullptr : PlayerWeapon();
  const Surface& surface = SurfaceOf(hitcol ? std::string_view(hitcol->gameObject().tag) : std::string_view());
  const ClipList& clips = this->*(meleeAttack ? surface.meleeSounds : surface.sounds);
  // No clips: the surface is silent. An unset first clip keeps the last impact's sound.
  if (clips.empty()) hitSound.reset();
  else if (clips.front())
    hitSound = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];

  impactObj = this->*surface.impact;
  engine::GameObject* fx = impactObj.get();
  const engine::Vector3 normal = engine::SafeNormalize(rayNormal);
  if (fx) {
    fx->SetActive(true);
    fx->transform().SetPosition(hitPoint);
    if (normal != engine::Vector3(0, 0, 0)) fx->transform().SetRotation(engine::FromToRotation(engine::kForward, normal));
    for (engine::Transform* child : fx->transform().children())
      if (auto* ps = child->gameObject().GetComponent<engine::ParticleSystem>()) Burst(*ps, normal, surface.tilt);
  }

  float volume = 1;
  if (!NpcAttack && weapon && !weapon->meleeActive) {
    if (weapon->projectileCount >= 2) volume = 0.2f;
    else if (!weapon->semiAuto) volume = 0.8f;
  }
  hitVolumeAmt = volume;
  PlayClipAt(hitSound, hitPoint, hitVolumeAmt, 1, 1, 3, 500);

  if (engine::trace::On()) {
    const kinds::TracePosition at(hitPoint);
    engine::trace::Emit(kinds::Impact, {{"surface", surface.tag.empty() ? std::string_view("default") : surface.tag},
                                        {"effect", fx ? std::string_view(fx->name) : std::string_view()},
                                        {"position", at.view()},
                                        {"sound", hitSound ? std::string_view(hitSound->name) : std::string_view()},
                                        {"npc", NpcAttack},
                                        {"melee", meleeAttack}});
  }
  return true;
}

void WeaponEffects::BulletMarks(const engine::RaycastHit& hit, bool meleeAttack) {
  engine::Collider* col = hit.collider;
  if (!col) return;
  engine::GameObject& target = col->gameObject();
  if (target.layer() == layers::kRagdolls || target.layer() == layers::kNpc || RefusesHoles(target)) return;
  const std::vector<int>* ids = nullptr;
  if (!meleeAttack) {
    ids = target.CompareTag("Metal")   ? &metalMarksID
          : target.CompareTag("Wood")  ? &woodMarksID
          : target.CompareTag("Glass") ? &glassMarksID
          : target.CompareTag("Stone") ? &stoneMarksID
                                       : &dirtMarksID;
  } else {
    ids = target.CompareTag("Metal")   ? &metalMarksMeleeID
          : target.CompareTag("Wood")  ? &woodMarksMeleeID
          : target.CompareTag("Glass") ? &glassMarksID
                                       : &dirtMarksMeleeID;
  }
  if (ids->empty()) return;
  markObjID = (*ids)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids->size())))];
  KivObjectPool* pool = KivObjectPool::instance();
  engine::GameObject* hole = pool ? pool->SpawnPooledObj(markObjID, hit.point + hit.normal * 0.025f, engine::Identity())
                                  : nullptr;
  engine::Transform* first = hole ? hole->transform().GetChild(0) : nullptr;
  FadeOutDecals* decal = first ? first->gameObject().GetComponent<FadeOutDecals>() : nullptr;
  if (!decal) return;
  decal->InitializeDecal();
  // The decal's up axis follows the surface, turned by a random angle about
  // it; a gun's hole also varies in size.
  const engine::Vector3 normal = engine::SafeNormalize(hit.normal);
  const int spin = meleeAttack ? engine::Random::Range(-70, 70) : engine::Random::Range(-50, 50);
  const engine::Quaternion align = engine::FromToRotation(engine::kUp, normal);
  first->SetRotation(engine::AngleAxis(static_cast<float>(spin), normal) * align);
  const float grow = meleeAttack ? 0.0f : engine::Random::Range(-0.25f, 0.25f);
  decal->Vary(grow);
  decal->AttachTo(col->transform());
}

// Chooses between bubbles and a tracer, then aims the newest tracer particle by its velocity,
// since the tracer system itself is moved but not rotated.
void WeaponEffects::BulletTracers(const engine::Vector3& direction, const engine::Vector3& position,
                                  float tracerDist, float tracerDistSwim, bool isPlayer) {
  bool thirdPerson = false;
  bool underWater = false;
  // The main player's breath decides for NPC shots too. Without a player or a walker the shot
  // counts as above water.
  if (engine::GameObject* p = FindMainPlayer(world()))
    if (auto* walker = p->GetComponent<FPSRigidBodyWalker>()) underWater = walker->holdingBreath;
  if (engine::Camera* cam = engine::Camera::main()) {
    if (engine::Transform* parent = cam->transform().parent())
      if (auto* look = parent->gameObject().GetComponent<SmoothMouseLook>()) thirdPerson = look->thirdPerson;
  }
  const engine::Vector3 dir = engine::SafeNormalize(direction);
  if (underWater) {
    // Bubbles behind the shot instead of a tracer.
    engine::ParticleSystem* bubbles = bubbleParticles.get();
    if (!bubbles) return;
    // Bubbles start behind the given position, while a tracer starts ahead of it: tracerDistSwim
    // is subtracted and tracerDist added.
    bubbles->transform().SetPosition(position - dir * tracerDistSwim);
    bubbles->transform().SetRotation(engine::FromToRotation(engine::kForward, dir));
    bubbles->Burst();
    return;
  }
  // The player's own tracer is used only in first person; in third person the player's shots share
  // the NPC system.
  tracerParticles = isPlayer && !thirdPerson ? playerTracerParticles : npcTracerParticles;
  engine::ParticleSystem* ps = tracerParticles.get();
  if (!ps) return;
  ps->transform().SetPosition(position + dir * tracerDist);
  ps->Burst();
  const int n = ps->GetParticles(activeParticles_.data(), kParticleBuffer);
  if (n <= 0) return;
  // Only the last particle is redirected, so tracers from earlier shots keep flying along their
  // own paths.
  activeParticles_[static_cast<size_t>(n - 1)].velocity = dir * ps->startSpeed;
  ps->SetParticles(activeParticles_.data(), n);
}

// One explosion object serves every call, so a second explosion moves it away from the first.
void WeaponEffects::ExplosionEffect(const engine::Vector3& position) {
  explosionObj = explosion;
  engine::GameObject* fx = explosionObj.get();
  if (!fx) return;
  fx->SetActive(true);
  fx->transform().SetPosition(position);
  for (engine::Transform* child : fx->transform().children())
    if (auto* ps = child->gameObject().GetComponent<engine::ParticleSystem>()) ps->Burst();
}

}  // namespace game
