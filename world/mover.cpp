#include "world/mover.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "framework/layers.h"
#include "weapons/kiv_object_pool.h"
#include "weapons/shell_ejection.h"
#include "weapons/trace_kinds.h"
#include "world/trace_kinds.h"

namespace game {

void Mover::Start() {
  body_ = GetComponent<engine::Rigidbody>();
  if (body_ && !body_->isKinematic) body_ = nullptr;  // a dynamic body is moved like a plain object
}

void Mover::Update() {
  if (!body_) Advance(engine::Time::deltaTime());
}

void Mover::FixedUpdate() {
  if (body_) Advance(engine::Time::fixedDeltaTime());
}

void Mover::Advance(float dt) {
  if (dt <= 0) return;
  if (body_) {
    const engine::Vector3 at = body_->position();
    body_->MovePosition(at + Step(at, dt * 60));
  } else {
    engine::Transform& own = transform();
    own.SetPosition(own.position() + Step(own.position(), dt * 60));
  }
}

void Mover::OnCollisionEnter(const engine::Collision& c) {
  engine::GameObject* other = c.gameObject;
  if (!other || other->layer() != layers::kShells) return;
  const ShellEjection* shell = other->GetComponent<ShellEjection>();
  KivObjectPool* pool = KivObjectPool::instance();
  if (shell && pool) pool->RecyclePooledObj(shell->shellPoolIndex, other);
}

void Mover::Turn(float to) {
  if (to == direction) return;
  direction = to;
  if (engine::trace::On()) {
    const kinds::TracePosition at(transform().position());
    engine::trace::Emit(kinds::Mover,
                        {{"object", gameObject().Path()}, {"direction", direction}, {"position", at.view()}});
  }
}

}  // namespace game
