#include "world/world_recenter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/terrain.h"
#include "framework/layers.h"
#include "world/trace_kinds.h"

namespace game {

void WorldRecenter::Reflect(engine::TypeBuilder<WorldRecenter>& t) {
  ZORN_FIELD(t, threshold);
  ZORN_FIELD(t, refreshTerrain);
}

void WorldRecenter::LateUpdate() {
  engine::Vector3 p = transform().position();
  p.y = 0;
  if (glm::length(p) <= threshold) return;
  worldRecenterTime = engine::Time::time();
  if (engine::Time::timeScale() == 0) return;
  Shift(p);
}

void WorldRecenter::Shift(const engine::Vector3& p) {
  engine::World& world = gameObject().world();
  objects.clear();
  world.GetRootObjects(objects);
  for (engine::GameObject* o : objects) {
    if (o->layer() == layers::kFixedInPlace || o->keptAcrossLoads()) continue;
    engine::Transform& t = o->transform();
    t.SetPosition(t.position() - p);
  }
  // Every live particle goes along (the buffer grows to the largest system).
  systems.clear();
  world.FindObjectsOfType(systems);
  for (engine::ParticleSystem* ps : systems) {
    if (ps->gameObject().keptAcrossLoads()) continue;
    if (int(emitterParticles.size()) < ps->particleCount()) emitterParticles.resize(ps->particleCount());
    numParticlesAlive = ps->GetParticles(emitterParticles.data(), int(emitterParticles.size()));
    for (int i = 0; i < numParticlesAlive; ++i) emitterParticles[i].position -= p;
    ps->SetParticles(emitterParticles.data(), numParticlesAlive);
  }
  if (refreshTerrain)
    if (engine::Terrain* terrain = engine::Terrain::Active(world)) {
      float none = 0;
      terrain->GetHeights(0, 0, 0, 0, &none);
      terrain->SetHeights(0, 0, 0, 0, &none);
    }
  if (engine::trace::On()) engine::trace::Emit(kinds::Recenter, {{"dx", -p.x}, {"dz", -p.z}});
}

}  // namespace game
