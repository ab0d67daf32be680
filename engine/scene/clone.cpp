#include "engine/scene/clone.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/field_codecs.h"
#include "engine/core/world.h"
#include "engine/scene/scene_builder.h"

namespace engine {

namespace {
// Each key written here must be one that the builder's ReadHeader accepts, since an unknown key
// fails the copy. Components and children waiting to be destroyed are left out.
Json WriteObject(GameObject& o, WriteCtx& ctx) {
  Json e = Json::object();
  e["name"] = o.name;
  e["tag"] = o.tag;
  e["layer"] = o.layer();
  e["active"] = o.activeSelf();
  const Transform& t = o.transform();
  e["transform"] = {{"position", Codec<Vector3>::Write(t.localPosition(), ctx)},
                    {"rotation", Codec<Quaternion>::Write(t.localRotation(), ctx)},
                    {"scale", Codec<Vector3>::Write(t.localScale(), ctx)}};
  Json comps = Json::array();
  for (const auto& c : o.components())
    if (!c->destroyPending() ) comps.push_back(WriteComponent(*c, ctx));
  e["components"] = comps;
  Json children = Json::array();
  for (Transform* c : t.children())
    if (!c->gameObject().destroyPending()) children.push_back(WriteObject(c->gameObject(), ctx));
  e["children"] = children;
  return e;
}

GameObject* Finish(World& world, std::vector<GameObject*>& roots, Transform* parent, const Vector3* position,
                   const Quaternion* rotation, bool active = true) {
  GameObject* root = roots.front();
  if (!active) root->SetActive(false);  // still staged: nothing is told
  Transform& t = root->transform();
  if (position) t.SetLocalPosition(parent ? parent->InverseTransformPoint(*position) : *position);
  if (rotation) t.SetLocalRotation(parent ? glm::inverse(parent->rotation()) * *rotation : *rotation);
  world.CommitStaged(roots, parent);
  return root;
}
}  // namespace

GameObject* CloneObject(World& world, GameObject& original, Transform* parent, const Vector3* position,
                        const Quaternion* rotation, bool active) {
  std::set<const GameObject*> inside;
  std::vector<GameObject*> stack{&original};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    inside.insert(o);
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  WriteCtx ctx;
  ctx.refText = [&](GameObject* o) -> std::string {
    if (inside.count(o)) {
      std::string p = o->name;
      for (Transform* t = o->transform().parent(); t && inside.count(&t->gameObject()); t = t->parent())
        p = t->gameObject().name + "/" + p;
      return p;
    }
    return "@" + std::to_string(o->handleIndex()) + ":" + std::to_string(o->handleGen());
  };
  std::vector<std::shared_ptr<const void>> assets;
  ctx.assets = &assets;
  Json list = Json::array({WriteObject(original, ctx)});
  BuildOptions opts;
  opts.file = "copy of \"" + original.Path() + "\"";
  opts.allowExternalRefs = true;
  opts.assets = &assets;
  std::vector<GameObject*> roots;
  std::string error;
  if (!BuildStaged(world, list, opts, roots, error)) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  roots.front()->name = original.name + "(Clone)";
  return Finish(world, roots, parent, position, rotation, active);
}

GameObject* InstantiatePrefab(World& world, const Prefab& prefab, Transform* parent, const Vector3* position,
                              const Quaternion* rotation) {
  std::string error;
  const Json* list = CachedJsonAssetList(prefab.path, error);
  if (!list) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  BuildOptions opts;
  opts.file = prefab.path;
  std::vector<GameObject*> roots;
  if (!BuildStaged(world, *list, opts, roots, error)) {
    Log::Error("Instantiate failed: " + error);
    return nullptr;
  }
  roots.front()->name += "(Clone)";
  return Finish(world, roots, parent, position, rotation);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
  return CloneObject(original.world(), original, parent);
}

GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return CloneObject(original.world(), original, parent, &position, &rotation);
}

GameObject* InstantiateInactive(GameObject& original, const Vector3& position, const Quaternion& rotation) {
  return CloneObject(original.world(), original, nullptr, &position, &rotation, false);
}

}  // namespace engine
