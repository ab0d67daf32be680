#include "engine/engine_types.h"

#include "engine/core/type_registry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/widgets/button.h"

namespace engine {
void RegisterEngineTypes() {
  // Each engine module adds its component types here.
  TypeOf<Button>();
  TypeOf<Rigidbody>();
  TypeOf<BoxCollider>();
  TypeOf<SphereCollider>();
  TypeOf<CapsuleCollider>();
  TypeOf<MeshCollider>();
  TypeOf<TerrainCollider>();
  TypeOf<NavMeshAgent>();
}
}  // namespace engine
