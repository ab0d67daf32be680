// The attack sequence of AI: close in on a visible target beyond shooting
// range, stop, turn and fire within it, search for a lost one for 6 s, and
// taunt now and then. It runs nested in the mode loop that saw or heard the
// target (a hunter runs it alone, for good).
#include <glm/geometric.hpp>

#include "ai/ai.h"
#include "ai/npc_attack.h"
#include "ai/trace_kinds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace game {

namespace {
constexpr float kPass = 0.3f;  // seconds between passes while nothing is urgent

void PlayCall(engine::AudioSource* voice, const std::vector<std::shared_ptr<const engine::AudioClip>>& clips,
              float volume) {
  if (!voice || clips.empty()) return;
  voice->volume = volume;
  voice->pitch = engine::Random::Range(0.94f, 1.0f);
  voice->spatialBlend = 1;
  voice->clip = clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
  voice->Play();
}
}  // namespace

engine::Routine AI::AttackTarget() {
  SetMode(huntPlayer ? "hunt" : "attack");
  while (true) {
    if (world().time().timeSinceLevelLoad < 1) co_await engine::Wait(1);
    const float now = Now();
    const AI* targetAI = TargetAIComponent.get();
    if (!target || (targetAI && !targetAI->enabled() && !huntPlayer)) {
      // Nothing (left) to attack.
      if (TargetDestroyed()) {
        target = nullptr;
        LostTarget("gone");
      }
      timeout = 0;
      heardPlayer = heardTarget = damaged = false;
      TargetAIComponent = nullptr;
      co_return;
    }

    if (now > lastTauntTime + tauntDelay && engine::Random::Value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
      PlayCall(vocalFx.get(), tauntSnds, tauntVol);
      lastTauntTime = now;
    }
    if (!alertTaunt && !alertSnds.empty()) {
      PlayCall(vocalFx.get(), alertSnds, alertVol);
      lastTauntTime = now;
      alertTaunt = true;
    }

    const float distance = glm::distance(transform().position(), target->position());
    if (huntPlayer) {
      InitializeAnim();
      target = playerTransform.get();
      speedAmt = runSpeed;
      if (const engine::Transform* p = playerTransform.get()) TravelToPoint(p->position());
    } else {
      if (heardPlayer && TargetIsPlayer()) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget(lastVisibleTargetPosition);
      }
      if (heardTarget) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget(lastVisibleTargetPosition);
      }
      if (distance > attackRangeAmt) {
        speedAmt = walkSpeed;
        target = nullptr;
        LostTarget("out of range");
        co_return;
      }
    }

    if (const engine::Transform* t = target.get()) {
      const engine::Transform* lean = LeanPoint();
      lastVisibleTargetPosition =
          pursueTarget && lean ? lean->position() : t->position() + t->up() * targetEyeHeight;
    }
    CanSeeTarget();

    if (targetVisible && target) {
      timeout = now + 6;
      if (distance > shootRange) {
        if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
      } else {
        if (!turning) {
          StopRoutine("RotateTowards");
          StartRoutine("RotateTowards", RotateTowards(lastVisibleTargetPosition, 20, 2, true));
        }
        speedAmt = 0;
        SetSpeed(0);
        if (engine::NavMeshAgent* a = agent.get()) a->speed = 0;
      }
      InitializeAnim();
      speedAmt = runSpeed;  // for the next move; nothing moves now
      engine::Vector3 toTarget = lastVisibleTargetPosition - (transform().position() + engine::kUp * eyeHeight);
      toTarget.y = 0;
      engine::Vector3 forward = transform().forward();
      forward.y = 0;
      const float lengths = glm::length(toTarget) * glm::length(forward);
      const float angle =
          lengths > 0 ? glm::degrees(std::acos(glm::clamp(glm::dot(toTarget, forward) / lengths, -1.0f, 1.0f))) : 0;
      if (distance < shootRange && angle < shootAngle) {
        if (attackFinished) {
          // The shot: wind-up, fire, and the pause after it. Written out
          // here rather than as a routine of its own, so a shot costs no
          // new routine frame.
          BeginShot();
          co_await engine::Wait(delayShootTime);
          FireShot();
          co_await engine::Wait(delayShootTime + engine::Random::Range(shotDuration, shotDuration + 0.75f));
          EndShot();
        } else {
          speedAmt = 0;
          SetSpeed(0);
          if (engine::NavMeshAgent* a = agent.get()) a->Stop();
        }
      }
    } else if (!huntPlayer && attackFinished) {
      if (timeout <= now) {
        // Six seconds without sight or sound of it: back to the rounds.
        heardPlayer = heardTarget = alertTaunt = false;
        speedAmt = 0;
        SetSpeed(0);
        if (engine::NavMeshAgent* a = agent.get()) a->Stop();
        target = nullptr;
        LostTarget("gave up");
        co_return;
      }
      InitializeAnim();
      speedAmt = runSpeed;
      SetSpeed(runSpeed);
      SearchTarget(lastVisibleTargetPosition);
    }

    if (animInit)
      co_await engine::NextFrame();
    else
      co_await engine::Wait(kPass);
  }
}

void AI::SearchTarget(const engine::Vector3&) {
  if (!attackFinished) return;
  const AI* targetAI = TargetAIComponent.get();
  if (!TargetIsPlayer() && !(targetAI && targetAI->enabled())) {
    timeout = 0;
    damaged = false;
    return;
  }
  if (huntPlayer) return;
  speedAmt = runSpeed;
  if (const engine::Transform* t = target.get()) TravelToPoint(t->position());
}

void AI::BeginShot() {
  attackFinished = false;
  speedAmt = 0;
  SetSpeed(0);
  if (engine::NavMeshAgent* a = agent.get()) a->Stop();
  SetAnimState(kAttack);
  if (engine::Animator* anim = AnimatorComponent.get()) anim->SetTrigger("Attack");
}

void AI::FireShot() {
  if (NPCAttack* weapon = NPCAttackComponent.get()) weapon->Fire();
  if (cancelAttackTaunt)
    if (engine::AudioSource* voice = vocalFx.get()) voice->Stop();
  attackTime = Now() + 2;
}

void AI::EndShot() {
  attackFinished = true;
  SetAnimState(kIdle);
}

}  // namespace game
