#pragma once
// Copies of object trees: of a live object (Instantiate) and of a
// template file. A copy is named "<name>(Clone)". References inside the tree
// point into the copy; references outside stay as they are. Only the fields
// a component declares are copied; the rest starts from the class defaults.
// Asset fields share the original's assets, those made in code included:
// nothing is read again.
#include <memory>
#include <string>

#include "engine/math/types.h"

namespace engine {

class World;
class GameObject;
class Transform;

// A template (prefab) file under assets/, usable as a component field.
struct Prefab {
  std::string path;
};

GameObject* CloneObject(World& world, GameObject& original, Transform* parent, const Vector3* position = nullptr,
                        const Quaternion* rotation = nullptr, bool active = true);
// A copy of a live object in its own world, optionally placed.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// As Instantiate, with the copy's root switched off: nothing in it wakes
// until the caller, having set it up, switches it on.
GameObject* InstantiateInactive(GameObject& original, const Vector3& position, const Quaternion& rotation);
// Returns null (and logs the error) when the template cannot be built.
GameObject* InstantiatePrefab(World& world, const Prefab& prefab, Transform* parent = nullptr,
                              const Vector3* position = nullptr, const Quaternion* rotation = nullptr);

}  // namespace engine
