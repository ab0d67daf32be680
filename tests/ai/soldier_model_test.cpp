// Every soldier is a figure of rigid parts on a skeleton that meet: in the
// rest pose and at every key of every move its animator can play, each part
// touches the parts it hangs from and on (boot to shin, shin to thigh, thigh
// to torso, torso to head and arms, head to its helmet or cap, arm to
// forearm to hand, the hands to the weapon), and no part of the figure is
// left out of that chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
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

const MeshRenderer* FindPart(const Transform& under, const std::string& name) {
  for (size_t i = 0; i < under.childCount(); ++i) {
    const Transform* c = under.GetChild(i);
    if (c->gameObject().name == name) return c->gameObject().GetComponent<MeshRenderer>();
    if (const MeshRenderer* r = FindPart(*c, name)) return r;
  }
  return nullptr;
}

// Writes a clip's curves at `t` the way the animator does.
void Pose(Transform& root, const AnimationClip& clip, float t) {
  for (const ClipCurve& c : clip.curves) {
    Transform* x = c.path.empty() ? &root : root.Find(c.path);
    ASSERT_NE(x, nullptr) << clip.path << ": no " << c.path;
    const float v = c.curve.Evaluate(t);
    if (c.channel == CurveChannel::LocalEulerAngles) {
      Vector3 e = x->localEulerAngles();
      e[c.part] = v;
      x->SetLocalEulerAngles(e);
    } else if (c.channel == CurveChannel::LocalPosition) {
      Vector3 p = x->localPosition();
      p[c.part] = v;
      x->SetLocalPosition(p);
    }
  }
}

struct FigureCase {
  const char* templatePath;
  const char* headgear;
  const char* weapon;  // the mesh in the hands, null for none
};

class SoldierFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(SoldierFigure, EveryPartTouchesItsNeighboursAtRestAndAtEveryKeyOfEveryMove) {
  Application::SetAssetsPath(ZORN_SOURCE_DIR "/assets");
  World w;
  // The bare figures sit under a root of their own, as a soldier's do.
  const std::string path = GetParam().templatePath;
  const bool bare = path.find("/figures/") != std::string::npos;
  GameObject* soldier = bare ? w.CreateObject("Figure") : nullptr;
  GameObject* made = InstantiatePrefab(w, Prefab{path}, bare ? &soldier->transform() : nullptr, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  if (!bare) soldier = made;
  Transform* model = bare ? &made->transform() : soldier->transform().Find("Model");
  if (bare) made->name = "Model";  // a copy is named after its template
  ASSERT_NE(model, nullptr) << "the figure";

  std::vector<std::pair<std::string, std::string>> joints = {{"Torso", "Head"}, {"Head", GetParam().headgear}};
  for (const char* side : {"L", "R"}) {
    const std::string s = side;
    joints.insert(joints.end(), {{"Boot" + s, "LowerLeg" + s}, {"LowerLeg" + s, "UpperLeg" + s},
                                 {"UpperLeg" + s, "Torso"}, {"Torso", "UpperArm" + s},
                                 {"UpperArm" + s, "LowerArm" + s}, {"LowerArm" + s, "Hand" + s}});
    if (GetParam().weapon) joints.push_back({"Hand" + s, "Weapon"});
  }
  std::set<std::string> named;
  for (const auto& [a, b] : joints) {
    named.insert(a);
    named.insert(b);
    for (const std::string& n : {a, b}) {
      const MeshRenderer* r = FindPart(*model, n);
      ASSERT_TRUE(r && r->mesh && r->mesh->error.empty() && !r->mesh->positions.empty()) << n << " has no mesh";
    }
  }
  std::vector<MeshRenderer*> all;
  model->gameObject().GetComponentsInChildren(all, true);
  for (const MeshRenderer* r : all) EXPECT_TRUE(named.count(r->gameObject().name)) << r->gameObject().name << " is joined to nothing";

  auto check = [&](const std::string& when) {
    for (const auto& [a, b] : joints)
      EXPECT_TRUE(Touch(*FindPart(*model, a), *FindPart(*model, b))) << a << " and " << b << " do not meet " << when;
  };
  check("at rest");
  if (GetParam().weapon) {
    EXPECT_EQ(FindPart(*model, "Weapon")->mesh->path, std::string("meshes/") + GetParam().weapon + ".gltf");
  }

  const Animator* anim = soldier->GetComponent<Animator>();
  std::shared_ptr<const AnimatorController> controller = anim ? anim->controller : nullptr;
  std::string why;
  if (!controller) controller = AnimatorController::Load("animators/NPC.json", why);
  ASSERT_TRUE(controller) << why;
  std::set<std::string> moves;
  for (const AnimatorState& s : controller->states) {
    if (!s.clip) continue;
    moves.insert(s.name);
    std::set<float> keys = {0, s.clip->length};
    for (const ClipCurve& c : s.clip->curves)
      for (const Keyframe& k : c.curve.keys) keys.insert(k.time);
    for (float t : keys) {
      Pose(soldier->transform(), *s.clip, t);
      check("in " + s.name + " at " + std::to_string(t) + " s");
    }
  }
  for (const char* m : {"Idle", "Walk", "Run", "Crouch", "Aim", "Fire", "Reload", "Hit"})
    EXPECT_TRUE(moves.count(m)) << "no " << m << " move";
}

INSTANTIATE_TEST_SUITE_P(Templates, SoldierFigure,
                         ::testing::Values(FigureCase{"templates/HostileSoldier.json", "Helmet", "NpcRifle"},
                                           FigureCase{"templates/FriendlySoldier.json", "Helmet", "NpcRifle"},
                                           FigureCase{"templates/Neutral.json", "Cap", nullptr},
                                           FigureCase{"templates/HostileShotgunner.json", "Helmet", "NpcShotgun"},
                                           FigureCase{"templates/HostileSniper.json", "Helmet", "NpcSniper"},
                                           FigureCase{"templates/HostileGunner.json", "Helmet", "NpcSMG"},
                                           FigureCase{"templates/figures/Recruit.json", "Helmet", "NpcRifle"},
                                           FigureCase{"templates/figures/Ranger.json", "Cap", "NpcSniper"},
                                           FigureCase{"templates/figures/Commando.json", "Cap", "NpcSMG"},
                                           FigureCase{"templates/figures/Commander.json", "Cap", nullptr},
                                           FigureCase{"templates/figures/Medic.json", "Helmet", nullptr},
                                           FigureCase{"templates/figures/Pilot.json", "Helmet", nullptr}),
                         [](const auto& info) {
                           std::string n = info.param.templatePath;
                           n = n.substr(n.rfind('/') + 1);
                           return n.substr(0, n.find('.'));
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
