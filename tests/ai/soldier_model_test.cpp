// Every soldier is a figure of rigid parts that meet: in the rest pose each
// part touches the parts it hangs from and on (boot to shin, shin to thigh,
// thigh to torso, torso to head and arms, head to its helmet or cap, arm to
// forearm to hand, the hands to the rifle), and no part of the figure is
// left out of that chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/clone.h"
#include "engine/services/application.h"

using namespace engine;

namespace {

constexpr float kTouch = 0.01f;  // metres: parts closer than this meet

// Whether a corner of `a`'s mesh lies within kTouch of `b`'s mesh box, in
// `b`'s own frame, or the other way round.
bool Touch(const MeshRenderer& a, const MeshRenderer& b) {
  auto reaches = [](const MeshRenderer& from, const MeshRenderer& into) {
    const Bounds box = into.mesh->bounds;
    const Vector3 lo = box.min() - Vector3(kTouch), hi = box.max() + Vector3(kTouch);
    for (const Vector3& p : from.mesh->positions) {
      const Vector3 q = into.transform().InverseTransformPoint(from.transform().TransformPoint(p));
      if (q.x >= lo.x && q.y >= lo.y && q.z >= lo.z && q.x <= hi.x && q.y <= hi.y && q.z <= hi.z) return true;
    }
    return false;
  };
  return reaches(a, b) || reaches(b, a);
}

struct FigureCase {
  const char* templatePath;
  const char* headgear;
  bool rifle;
};

class SoldierFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(SoldierFigure, EveryPartTouchesItsNeighboursInTheRestPose) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  World w;
  GameObject* soldier = InstantiatePrefab(w, Prefab{GetParam().templatePath}, nullptr, nullptr, nullptr);
  ASSERT_NE(soldier, nullptr);
  Transform* model = soldier->transform().Find("Model");
  ASSERT_NE(model, nullptr) << "the figure";
  auto partOf = [&](const std::string& name) -> const MeshRenderer* {
    Transform* t = model->Find(name);
    const MeshRenderer* r = t ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
    EXPECT_TRUE(r && r->mesh && r->mesh->error.empty() && !r->mesh->positions.empty()) << name << " has no mesh";
    return r && r->mesh ? r : nullptr;
  };
  std::vector<std::pair<std::string, std::string>> joints = {{"Torso", "Head"}, {"Head", GetParam().headgear}};
  for (const char* side : {"L", "R"}) {
    const std::string s = side;
    joints.insert(joints.end(), {{"Boot" + s, "LowerLeg" + s}, {"LowerLeg" + s, "UpperLeg" + s},
                                 {"UpperLeg" + s, "Torso"}, {"Torso", "UpperArm" + s},
                                 {"UpperArm" + s, "LowerArm" + s}, {"LowerArm" + s, "Hand" + s}});
    if (GetParam().rifle) joints.push_back({"Hand" + s, "Rifle"});
  }
  std::set<std::string> named;
  for (const auto& [a, b] : joints) {
    named.insert(a);
    named.insert(b);
    const MeshRenderer* ra = partOf(a);
    const MeshRenderer* rb = partOf(b);
    ASSERT_TRUE(ra && rb) << a << " or " << b << " is missing";
    EXPECT_TRUE(Touch(*ra, *rb)) << a << " and " << b << " do not meet";
  }
  for (size_t i = 0; i < model->childCount(); ++i)
    EXPECT_TRUE(named.count(model->GetChild(i)->gameObject().name))
        << model->GetChild(i)->gameObject().name << " is joined to nothing";
}

INSTANTIATE_TEST_SUITE_P(Templates, SoldierFigure,
                         ::testing::Values(FigureCase{"templates/HostileSoldier.json", "Helmet", true},
                                           FigureCase{"templates/FriendlySoldier.json", "Helmet", true},
                                           FigureCase{"templates/Neutral.json", "Cap", false}),
                         [](const auto& info) {
                           std::string n = info.param.templatePath;
                           return n.substr(n.find('/') + 1, n.find('.') - n.find('/') - 1);
                         });

// The ragdoll's bones carry the same parts: each bone's parts touch its own
// shape or the shape of the bone it hangs from.
TEST(RagdollFigure, EveryBonesPartsTouchTheBoneAboveIt) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  World w;
  GameObject* body = InstantiatePrefab(w, Prefab{"templates/Ragdoll.json"}, nullptr, nullptr, nullptr);
  ASSERT_NE(body, nullptr);
  std::vector<MeshRenderer*> parts;
  body->GetComponentsInChildren(parts, true);
  ASSERT_GE(parts.size(), 16u) << "torso, head, helmet, arms, hands, legs, boots";
  auto shapeOf = [](Transform* bone) -> const MeshRenderer* {
    Transform* s = bone ? bone->Find("Shape") : nullptr;
    return s ? s->gameObject().GetComponent<MeshRenderer>() : nullptr;
  };
  for (const MeshRenderer* part : parts) {
    const std::string name = part->gameObject().name;
    ASSERT_TRUE(part->mesh && part->mesh->path.starts_with("meshes/Soldier")) << name << " is not a soldier's part";
    Transform* bone = part->transform().parent();
    if (bone->parent() == &body->transform() && name == "Shape") continue;  // the hips: the root bone
    const MeshRenderer* own = shapeOf(bone);
    const MeshRenderer* above = shapeOf(bone->parent());
    const bool touches = (own && own != part && Touch(*part, *own)) || (above && Touch(*part, *above));
    EXPECT_TRUE(touches) << bone->gameObject().name << "/" << name << " floats";
  }
}

}  // namespace
