#include "missions/cut_scene.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/kits/camera_follow.h"
#include "engine/kits/waypoint_mover.h"
#include "engine/kits/waypoint_path.h"
#include "engine/services/screen_fader.h"
#include "framework/game_manager.h"
#include "framework/player_hold.h"
#include "missions/trace_kinds.h"

namespace game {

namespace {
template <class T>
T* On(const engine::Ref<engine::GameObject>& o) {
  engine::GameObject* g = o.get();
  return g ? g->GetComponent<T>() : nullptr;
}
void SetBool(const engine::Ref<engine::GameObject>& o, const char* name) {
  if (auto* a = On<engine::Animator>(o)) a->SetBool(name, true);
}
void StartMover(const engine::Ref<engine::GameObject>& o) {
  if (auto* m = On<engine::WaypointMover>(o)) m->StartMoving();
}
void StopMover(const engine::Ref<engine::GameObject>& o) {
  if (auto* m = On<engine::WaypointMover>(o)) m->Stop();
}
void EnableFollow(const engine::Ref<engine::GameObject>& o, bool on) {
  if (auto* f = On<engine::CameraFollow>(o)) f->SetEnabled(on);
}
void EnableAnimator(const engine::Ref<engine::GameObject>& o, bool on) {
  if (auto* a = On<engine::Animator>(o)) a->SetEnabled(on);
}
void MoveTo(const engine::Ref<engine::GameObject>& who, const engine::Ref<engine::GameObject>& where) {
  if (who && where) who->transform().SetPosition(where->transform().position());
}
// The body of a player rig: the object tagged "Player" at or under it.
engine::GameObject* BodyOf(engine::GameObject& rig) {
  if (rig.CompareTag("Player")) return &rig;
  for (engine::Transform* child : rig.transform().children())
    if (engine::GameObject* body = BodyOf(child->gameObject())) return body;
  return nullptr;
}
// Places a rig so that its body stands over `spot`: the body walks away from
// the rig's own origin as it plays, and the whole rig moves with its origin.
void PlaceRig(engine::GameObject& rig, const engine::Vector3& spot) {
  engine::Vector3 to = spot;
  if (engine::GameObject* body = BodyOf(rig); body && body != &rig) {
    const engine::Vector3 offset = body->transform().position() - rig.transform().position();
    to.x -= offset.x;
    to.z -= offset.z;
  }
  rig.transform().SetPosition(to);
}
}  // namespace

void CutScene::Reflect(engine::TypeBuilder<CutScene>& t) {
  ZORN_FIELD(t, Male);
  ZORN_FIELD(t, Female);
  ZORN_FIELD(t, cam);
  ZORN_FIELD(t, TransformGirl);
  ZORN_FIELD(t, TransformBoy);
  ZORN_FIELD(t, CamPos);
  ZORN_FIELD(t, Girl2);
  ZORN_FIELD(t, Player);
  ZORN_FIELD(t, SP);
  ZORN_FIELD(t, fpscontrols);
  ZORN_FIELD(t, HUD);
  ZORN_FIELD(t, Sounds);
  t.message("WaypointEvent", &CutScene::WaypointEvent);
}

void CutScene::Awake() { HoldPlayer(*this, Player.get()); }

void CutScene::OnDestroy() { ReleasePlayer(*this, false); }

void CutScene::Start() {
  StartRoutine("WalkSequence", WalkSequence());
  PlaySound(0);
  Report("start");
}

engine::Routine CutScene::WalkSequence() {
  co_await engine::Wait(2.3f);
  EnableFollow(cam, true);
  EnableAnimator(cam, false);
  StartMover(Male);
  StartMover(Female);
  SetBool(Female, "Walk");
  SetBool(Male, "Walk");
  Report("walk");
}

void CutScene::WaypointEvent() {
  if (wpevent) return;
  wpevent = true;
  engine::ScreenFader::Instance().FadeIn(1);
  Report("waypoint");
  StartRoutine("CoverSequence", CoverSequence());
}

engine::Routine CutScene::CoverSequence() {
  co_await engine::Wait(2);
  StopMover(Male);
  StopMover(Female);
  EnableFollow(cam, false);
  MoveTo(Male, TransformBoy);
  MoveTo(Female, TransformGirl);
  if (cam && CamPos)
    cam->transform().SetPositionAndRotation(CamPos->transform().position(), CamPos->transform().rotation());
  engine::ScreenFader::Instance().FadeOut(1);
  PlaySound(1);
  SetBool(Male, "Cover");
  SetBool(Female, "Cover");
  Report("cover");
  StartRoutine("MoveOnSequence", MoveOnSequence());
}

engine::Routine CutScene::MoveOnSequence() {
  co_await engine::Wait(2.8f);
  EnableAnimator(cam, true);
  SetBool(cam, "CutWalk");
  if (auto* m = On<engine::WaypointMover>(Female)) {
    m->SetPath(Girl2.get());
    m->SetSpeed(1);
    m->StartMoving();
  }
  if (engine::GameObject* male = Male.get()) {
    temp = male->transform().eulerAngles();
    temp.y = -230;
    male->transform().SetEulerAngles(temp);
  }
  SetBool(Male, "Crouch");
  SetBool(Female, "Crouch");
  Report("move_on");
}

void CutScene::Update() {
  if (!ColDetected) return;
  ColDetected = false;
  StopMover(Female);
  SetBool(cam, "CutSit");
  PlaySound(2);
  SetBool(Female, "Sit");
  Report("goal");
  StartRoutine("HandOverSequence", HandOverSequence());
}

engine::Routine CutScene::HandOverSequence() {
  co_await engine::Wait(2.3f);
  for (const auto& control : fpscontrols) engine::SetActive(control, true);
  if (engine::GameObject* player = Player.get()) {
    player->SetActive(true);
    if (engine::GameObject* spot = SP.get()) PlaceRig(*player, spot->transform().position());
  }
  engine::SetActive(HUD, true);
  Report("hand_over");
  ReleasePlayer(*this);
  GameManager::Instance().TaskComplete({&gameObject(), {}});
}

void CutScene::PlaySound(size_t index) {
  if (index >= Sounds.size()) return;
  if (auto* source = On<engine::AudioSource>(Sounds[index])) source->Play();
}

void CutScene::Report(const char* step) {
  if (engine::trace::On())
    engine::trace::Emit(kinds::CutSceneStep, {{"object", gameObject().Path()}, {"step", step}});
}

}  // namespace game
