#include "bot/bot_senses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/ai.h"
#include "bot/view_angles.h"
#include "ai/character_damage.h"
#include "ai/npc_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "controller/zorn_game_controller.h"
#include "framework/layers.h"
#include "framework/player_hold.h"
#include "missions/mission_trigger.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "world/health_pickup.h"

namespace bot {

using engine::Vector3;

namespace {
// What blocks the eye: everything but the player's own body, lean collider
// and weapon models.
constexpr int kSightMask =
    ~(game::layers::Mask(game::layers::kPlayer) | game::layers::Mask(8) | game::layers::Mask(20));

// The labels of the buttons a player taps to get on with the game, most
// wanted first: the consent, the menus' way into a level, what a level shows
// to be acknowledged, the win screen's next level, another go after a loss.
constexpr const char* kTapLabels[] = {"Got it", "Open Parachute", "OK",    "Skip",  "Accept",
                                      "Play",   "Continue",       "Next", "Retry"};
// The head over the body's middle (metres).
constexpr float kHeadAbove = 0.45f;
constexpr int kLabels = static_cast<int>(sizeof kTapLabels / sizeof kTapLabels[0]);

// How much a label is wanted: its place in the list, then the level
// selection's "Level N" (the highest open one first); -1 for any other.
int Want(const std::string& text) {
  for (int i = 0; i < kLabels; ++i)
    if (text == kTapLabels[i]) return i;
  int level = 0;
  if (std::sscanf(text.c_str(), "Level %d", &level) == 1 && text == "Level " + std::to_string(level) && level > 0)
    return kLabels + 1000 - std::min(level, 999);
  return -1;
}

game::Zorn_GameController* Controller(engine::World& world) {
  engine::GameObject* o = world.FindWithTag("GameController");
  return o ? o->GetComponent<game::Zorn_GameController>() : nullptr;
}

bool Alive(const game::AI& ai) {
  const game::CharacterDamage* body = ai.GetComponent<game::CharacterDamage>();
  return ai.isActiveAndEnabled() && (!body || body->hitPoints > 0);
}

// The middle of what an object shows or is hit on.
Vector3 CentreOf(engine::GameObject& o) {
  if (const engine::Collider* c = o.GetComponent<engine::Collider>()) return c->bounds().center;
  return o.transform().position();
}
}  // namespace

bool Eyes::InSight(const Vector3& eye, const Vector3& point, const engine::GameObject& of) const {
  const Vector3 to = point - eye;
  const float distance = glm::length(to);
  if (distance < 0.01f) return true;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(eye, to / distance, hit, distance + 0.5f, kSightMask,
                                engine::QueryTriggerInteraction::Ignore))
    return false;
  return hit.transform && hit.transform->IsChildOf(of.transform());
}

void Eyes::ReadObjective(engine::World& world, engine::GameObject& target, float aimHeight, Senses& out) {
  out.objective = target.transform().position();
  out.task = Task::Reach;
  const game::MissionTrigger* trigger = target.GetComponent<game::MissionTrigger>();
  if (!trigger) {
    // A group whose bodies count: the nearest of its hostiles left.
    group_.clear();
    target.GetComponentsInChildren<game::AI>(group_);
    float best = 1e9f;
    for (game::AI* ai : group_) {
      if (!Alive(*ai) || !game::NPCRegistry::IsHostile(1, ai->factionNum)) continue;
      const float d = LevelDistance(ai->transform().position(), out.feet);
      if (d >= best) continue;
      best = d;
      out.task = Task::Clear;
      out.objective = ai->transform().position();
      out.mark = out.objective + Vector3(0, aimHeight, 0);
    }
    // No one to clear, but a trigger of its own still switched off: the
    // place is held until that comes on.
    if (group_.empty() && target.GetComponentInChildren<game::MissionTrigger>(true)) out.task = Task::Hold;
    return;
  }
  if (engine::GameObject* watched = trigger->watch.get(); watched && watched->activeInHierarchy()) {
    out.task = Task::Destroy;
    out.objective = watched->transform().position();
    out.mark = CentreOf(*watched);
    if (watched->GetComponent<game::AI>()) out.mark = out.objective + Vector3(0, aimHeight, 0);
    out.markInSight = InSight(out.eye, out.mark, *watched);
    return;
  }
  if (trigger->onUse) {
    out.task = Task::Use;
    out.mark = CentreOf(target);
    out.markInSight = InSight(out.eye, out.mark, target);
    return;
  }
  if (!trigger->enterTag.empty() && trigger->enterTag != "Player") {
    if (engine::GameObject* one = world.FindWithTag(trigger->enterTag)) {
      out.task = Task::Escort;
      out.hasEscort = true;
      out.escort = one->transform().position();
      out.mark = CentreOf(*one);
      const game::AI* ai = one->GetComponentInParent<game::AI>();
      out.escortFollows = ai && ai->followPlayer;
    }
  }
}

void Eyes::ReadAmmo(engine::GameObject& player, Senses& out) {
  engine::Text* text = ammoText_.get();
  if (!text || !text->gameObject().activeInHierarchy()) {
    text = nullptr;
    // The rig's HUD label that shows the magazine and the reserve.
    engine::GameObject* root = &player;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    texts_.clear();
    root->GetComponentsInChildren<engine::Text>(texts_);
    for (engine::Text* t : texts_)
      if (t->text.rfind("Ammo : ", 0) == 0) text = t;
    ammoText_ = text;
  }
  if (!text) return;
  int mag = -1, reserve = -1;
  if (std::sscanf(text->text.c_str(), "Ammo : %d / %d", &mag, &reserve) >= 1) {
    out.magazine = mag;
    out.reserve = reserve;
  }
}

void Eyes::Look(engine::World& world, float sightRange, float aimHeight, Senses& out) {
  out = Senses{};
  game::Zorn_GameController* controller = Controller(world);
  game::FPSPlayer* player = world.FindObjectOfType<game::FPSPlayer>();
  engine::Camera* camera = engine::Camera::Main(world);
  if (!player || !camera) return;
  // A drop or a cut-scene holding the player: nothing to do but wait (and
  // tap what it shows).
  out.inPlay = engine::Time::timeScale() > 0 && !player->dead() && !game::PlayerHeld();
  out.feet = player->transform().position();
  out.hitPoints = player->hitPoints;
  out.maxHitPoints = player->maximumHitPoints;
  if (const auto* body = world.FindObjectOfType<game::FPSRigidBodyWalker>()) out.crouched = body->crouched;
  const engine::Transform& view = camera->transform();
  out.eye = view.position();
  const Vector3 f = view.forward();
  out.yaw = YawOf(f);
  out.pitch = PitchOf(f);
  ReadAmmo(player->gameObject(), out);

  if (controller) {
    const auto& objectives = controller->CurrentLevelData().Objectives;
    const int i = controller->FinishCount - 1;
    if (i >= 0 && i < static_cast<int>(objectives.size())) {
      engine::GameObject* target = objectives[static_cast<size_t>(i)].FinishPoint.get();
      if (target && target->activeInHierarchy()) ReadObjective(world, *target, aimHeight, out);
    }
  }

  kits_.clear();
  world.FindObjectsOfType<game::HealthPickup>(kits_);
  float nearest = 1e9f;
  for (game::HealthPickup* kit : kits_) {
    const Vector3 at = kit->transform().position();
    if (!kit->isActiveAndEnabled() || LevelDistance(at, out.feet) >= nearest) continue;
    nearest = LevelDistance(at, out.feet);
    out.hasHealth = true;
    out.health = at;
  }

  game::NPCRegistry* registry = game::NPCRegistry::Find(world);
  if (!registry) return;
  float best = sightRange;
  for (const auto& ref : registry->Npcs) {
    game::AI* ai = ref.get();
    if (!ai || !Alive(*ai) || !game::NPCRegistry::IsHostile(1, ai->factionNum)) continue;
    // The body's middle, or the head where only that shows over a wall.
    const Vector3 feet = ai->transform().position();
    Vector3 aim = feet + Vector3(0, aimHeight, 0);
    const float distance = glm::length(aim - out.eye);
    if (distance >= best || distance < 0.01f) continue;
    if (!InSight(out.eye, aim, ai->gameObject())) {
      aim = feet + Vector3(0, aimHeight + kHeadAbove, 0);
      if (!InSight(out.eye, aim, ai->gameObject())) continue;
    }
    best = distance;
    out.hasHostile = true;
    out.hostile = aim;
    out.hostileDistance = distance;
  }
}

bool Eyes::ButtonToTap(engine::World& world, engine::Vector2 screen, engine::Vector2& canvasPoint) {
  engine::CollectTouchHits(world, screen, canvases_, hits_);
  int best = -1;
  for (const engine::TouchHit& h : hits_) {
    if (h.kind != engine::TouchHitKind::Button) continue;
    auto* button = dynamic_cast<engine::Button*>(h.widget.get());
    if (!button || !button->interactable) continue;
    texts_.clear();
    button->gameObject().GetComponentsInChildren<engine::Text>(texts_);
    int want = -1;
    for (engine::Text* t : texts_) want = std::max(want, Want(t->text));
    if (want < 0 || (best >= 0 && want >= best)) continue;
    const engine::Vector2 centre{h.rect.x + h.rect.width / 2, h.rect.y + h.rect.height / 2};
    // Only where a finger would reach it.
    const engine::TouchHit* top = engine::TopTouchHit(hits_, centre);
    if (!top || top->widget.get() != button) continue;
    const float scale = engine::CanvasUnitScale(world, screen);
    canvasPoint = {centre.x / scale, centre.y / scale};
    best = want;
  }
  return best >= 0;
}

}  // namespace bot
