#include "missions/parachute.h"

#include <cstdio>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "framework/game_manager.h"
#include "framework/player_hold.h"
#include "missions/trace_kinds.h"

namespace game {

namespace {
constexpr engine::Vector3 kStandardGravity{0, -9.81f, 0};

void HideObjectOf(const engine::Ref<engine::Button>& button) {
  if (engine::Button* b = button.get()) b->gameObject().SetActive(false);
}
void ShowObjectOf(const engine::Ref<engine::Button>& button) {
  if (engine::Button* b = button.get()) b->gameObject().SetActive(true);
}
void SwitchOffImage(engine::GameObject* o) {
  if (!o) return;
  if (auto* image = o->GetComponent<engine::Image>()) image->SetEnabled(false);
}
}  // namespace

void Parachute::Reflect(engine::TypeBuilder<Parachute>& t) {
  ZORN_FIELD(t, heli);
  ZORN_FIELD(t, movementSpeed);
  ZORN_FIELD(t, gravityMultiplierWithoutParachute);
  ZORN_FIELD(t, gravityMultiplierWithParachute);
  ZORN_FIELD(t, parachuteObj);
  ZORN_FIELD(t, jump);
  ZORN_FIELD(t, openParachute);
  ZORN_FIELD(t, cam);
  ZORN_FIELD(t, cam1);
  ZORN_FIELD(t, fps);
  ZORN_FIELD(t, joy);
  ZORN_FIELD(t, FemalePlayer);
  ZORN_FIELD(t, Sounds);
  t.message("Jump", &Parachute::Jump).message("Parachutee", &Parachute::Parachutee).message("Root", &Parachute::Root);
}

void Parachute::Awake() { HoldPlayer(*this, fps.get()); }

void Parachute::OnDestroy() {
  // A level restarted in mid-air starts again under standard gravity.
  if (inAir) engine::Physics::SetGravity(kStandardGravity);
  ReleasePlayer(*this, false);
}

void Parachute::Start() { StartRoutine("JumpSequence", JumpSequence()); }

engine::Routine Parachute::JumpSequence() {
  co_await engine::Wait(15);
  for (size_t i = 0; i < 3; ++i) {
    PlaySound(i);
    Report("countdown", static_cast<int>(i) + 1);
    co_await engine::Wait(1);
  }
  Jump();
}

void Parachute::Jump() {
  transform().SetParent(nullptr, true);
  if (engine::Animator* a = animator()) a->applyRootMotion = true;
  SetBool("Jump");
  if (engine::Rigidbody* b = body()) b->isKinematic = false;
  inAir = true;
  engine::Physics::SetGravity(kStandardGravity * gravityMultiplierWithoutParachute);
  HideObjectOf(jump);
  engine::SetActive(cam, false);
  engine::SetActive(cam1, true);
  Report("jump");
  StartRoutine("CanopySequence", CanopySequence());
}

engine::Routine Parachute::CanopySequence() {
  co_await engine::Wait(5);
  engine::SetActive(FemalePlayer, false);
  ShowObjectOf(openParachute);
  Report("button_shown");
}

void Parachute::Root() {
  if (engine::Animator* a = animator()) a->applyRootMotion = false;
  engine::SetActive(heli, false);
}

void Parachute::Parachutee() {
  HideObjectOf(openParachute);
  isParachuteOn = true;
  SetBool("Para");
  engine::SetActive(parachuteObj, true);
  engine::Physics::SetGravity(kStandardGravity * gravityMultiplierWithParachute);
  Report("open");
}

void Parachute::Update() {
  if (!inAir) return;
  const float h = engine::Input::GetAxisRaw("Horizontal");
  const float v = engine::Input::GetAxisRaw("Vertical");
  engine::Transform& t = transform();
  t.Translate(t.forward() * (v * movementSpeed * engine::Time::deltaTime()), true);
  // A turn per frame, as the drop has always steered: not scaled by time.
  t.Rotate({0, h, 0});
}

void Parachute::OnCollisionEnter(const engine::Collision&) {
  if (isParachuteOn) {
    // The object goes off in the hand-over: later contacts never arrive.
    if (inAir) LandWithCanopy();
    return;
  }
  Crash();
}

void Parachute::LandWithCanopy() {
  engine::SetActive(parachuteObj, false);
  SetBool("Land");
  inAir = false;
  gameObject().SetActive(false);
  engine::GameObject* player = fps.get();
  if (player) player->SetActive(true);
  SwitchOffStick();
  if (engine::Rigidbody* b = body()) b->isKinematic = true;
  if (player) {
    player->transform().SetPosition(transform().position());
    player->transform().SetLocalRotation(transform().localRotation());
  }
  engine::SetActive(cam, false);
  engine::Physics::SetGravity(kStandardGravity);
  Report("landed");
  ReleasePlayer(*this);
  GameManager::Instance().TaskComplete({&gameObject(), {}});
}

void Parachute::Crash() {
  SwitchOffStick();
  engine::Physics::SetGravity(kStandardGravity);
  engine::SetActive(parachuteObj, false);
  SetBool("Land");
  if (engine::Rigidbody* b = body()) b->isKinematic = true;
  HideObjectOf(openParachute);
  Report("crashed");
  GameManager::Instance().GameLoose(0, {&gameObject(), {}});
}

void Parachute::SwitchOffStick() {
  engine::GameObject* stick = joy.get();
  if (!stick) return;
  engine::Transform* first = stick->transform().GetChild(0);
  SwitchOffImage(first ? &first->gameObject() : nullptr);
  SwitchOffImage(stick);
}

void Parachute::PlaySound(size_t index) {
  if (index >= Sounds.size()) return;
  if (engine::GameObject* o = Sounds[index].get())
    if (auto* source = o->GetComponent<engine::AudioSource>()) source->Play();
}

void Parachute::SetBool(const char* name) {
  if (engine::Animator* a = animator()) a->SetBool(name, true);
}

engine::Animator* Parachute::animator() const { return GetComponent<engine::Animator>(); }
engine::Rigidbody* Parachute::body() const { return GetComponent<engine::Rigidbody>(); }

void Parachute::Report(const char* phase, int n) {
  if (!engine::trace::On()) return;
  const engine::Vector3 p = transform().position();
  char position[96];
  std::snprintf(position, sizeof position, "%.3f %.3f %.3f", p.x, p.y, p.z);
  const float gravity = engine::Physics::gravity().y;
  if (n > 0)
    engine::trace::Emit(kinds::Parachute, {{"phase", phase}, {"n", n}, {"object", gameObject().Path()},
                                           {"position", std::string_view(position)}, {"gravity", gravity}});
  else
    engine::trace::Emit(kinds::Parachute, {{"phase", phase}, {"object", gameObject().Path()},
                                           {"position", std::string_view(position)}, {"gravity", gravity}});
}

}  // namespace game
