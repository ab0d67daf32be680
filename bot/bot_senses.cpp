#include "bot/bot_senses.h"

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
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/widgets/button.h"
#include "engine/widgets/text.h"
#include "controller/zorn_game_controller.h"
#include "framework/layers.h"
#include "player/fps_player.h"

namespace bot {

using engine::Vector3;

namespace {
// What blocks the eye: everything but the player's own body, lean collider
// and weapon models.
constexpr int kSightMask =
    ~(game::layers::Mask(game::layers::kPlayer) | game::layers::Mask(8) | game::layers::Mask(20));

// The labels of the buttons a level shows for the player to acknowledge.
constexpr const char* kTapLabels[] = {"Got it", "Open Parachute", "OK", "Next", "Continue", "Skip"};

bool IsTapLabel(const std::string& text) {
  for (const char* l : kTapLabels)
    if (text == l) return true;
  return false;
}

game::Zorn_GameController* Controller(engine::World& world) {
  engine::GameObject* o = world.FindWithTag("GameController");
  return o ? o->GetComponent<game::Zorn_GameController>() : nullptr;
}
}  // namespace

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
  out.inPlay = engine::Time::timeScale() > 0 && !player->dead();
  out.feet = player->transform().position();
  out.hitPoints = player->hitPoints;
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
      if (target && target->activeInHierarchy()) {
        out.hasObjective = true;
        out.objective = target->transform().position();
      }
    }
  }

  game::NPCRegistry* registry = game::NPCRegistry::Find(world);
  if (!registry) return;
  float best = sightRange;
  for (const auto& ref : registry->Npcs) {
    game::AI* ai = ref.get();
    if (!ai || !ai->isActiveAndEnabled() || !game::NPCRegistry::IsHostile(1, ai->factionNum)) continue;
    const game::CharacterDamage* body = ai->GetComponent<game::CharacterDamage>();
    if (body && body->hitPoints <= 0) continue;
    const Vector3 aim = ai->transform().position() + Vector3(0, aimHeight, 0);
    const Vector3 to = aim - out.eye;
    const float distance = glm::length(to);
    if (distance >= best || distance < 0.01f) continue;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(out.eye, to / distance, hit, distance + 0.5f, kSightMask,
                                  engine::QueryTriggerInteraction::Ignore))
      continue;
    if (!hit.transform || !hit.transform->IsChildOf(ai->transform())) continue;
    best = distance;
    out.hasHostile = true;
    out.hostile = aim;
    out.hostileDistance = distance;
  }
}

bool Eyes::ButtonToTap(engine::World& world, engine::Vector2 screen, engine::Vector2& canvasPoint) {
  engine::CollectTouchHits(world, screen, canvases_, hits_);
  for (const engine::TouchHit& h : hits_) {
    if (h.kind != engine::TouchHitKind::Button) continue;
    engine::Component* widget = h.widget.get();
    if (!widget) continue;
    texts_.clear();
    widget->gameObject().GetComponentsInChildren<engine::Text>(texts_);
    bool labelled = false;
    for (engine::Text* t : texts_) labelled = labelled || IsTapLabel(t->text);
    if (!labelled) continue;
    const engine::Vector2 centre{h.rect.x + h.rect.width / 2, h.rect.y + h.rect.height / 2};
    // Only where a finger would reach it.
    const engine::TouchHit* top = engine::TopTouchHit(hits_, centre);
    if (!top || top->widget.get() != widget) continue;
    const float scale = engine::CanvasUnitScale(world, screen);
    canvasPoint = {centre.x / scale, centre.y / scale};
    return true;
  }
  return false;
}

}  // namespace bot
