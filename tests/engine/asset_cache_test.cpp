// Assets are read once per path and shared; copies keep the assets their
// original holds, those made in code too; typed field access by name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/core/asset_cache.h"
#include "engine/scene/clone.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {
// Has plain values of several kinds next to an object reference, an asset and a list of assets,
// which are reflected too but cannot be reached through typed field access.
struct Fields : Component {
  static constexpr const char* kTypeName = "AssetTestFields";
  static void Reflect(TypeBuilder<Fields>& t);
  float speed = 1;
  int count = 2;
  bool on = false;
  Vector3 offset{0};
  Quaternion turn = Identity();
  Color tint;
  Ref<GameObject> target;
  std::shared_ptr<const AudioClip> clip;
  std::vector<std::shared_ptr<const AudioClip>> clips;
};
void Fields::Reflect(TypeBuilder<Fields>& t) {
  t.field("speed", &Fields::speed)
      .field("count", &Fields::count)
      .field("on", &Fields::on)
      .field("offset", &Fields::offset)
      .field("turn", &Fields::turn)
      .field("tint", &Fields::tint)
      .field("target", &Fields::target)
      .field("clip", &Fields::clip)
      .field("clips", &Fields::clips);
}
}  // namespace

TEST(AssetCache, ScenesAndCopiesShareOneLoadPerPath) {
  testsupport::TempAssets assets;
  // The template names both component types by string, so they are made known before it is read.
  TypeOf<Fields>();
  TypeOf<AudioSource>();
  assets.Write("audio/Beep.json", R"({"length": 0.5})");
  assets.Write("templates/Pair.json", R"({"name": "Pair", "components": [
      {"type": "AssetTestFields", "clip": "audio/Beep.json", "clips": ["audio/Beep", "audio/Beep.json"]},
      {"type": "AudioSource", "clip": "audio/Beep.json", "playOnAwake": false}]})");
  World w;
  GameObject* a = InstantiatePrefab(w, Prefab{"templates/Pair.json"});
  // A null result prints the last log line, where the reason for a failed instantiation can be
  // found.
  ASSERT_NE(a, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
  auto* f = a->GetComponent<Fields>();
  ASSERT_TRUE(f->clip);
  EXPECT_EQ(a->GetComponent<AudioSource>()->clip, f->clip);  // one load for both fields
  // Shared pointers compare by identity, so this proves one clip object and not two equal ones.
  // Element 1 spells its path exactly as the clip field does.
  EXPECT_EQ(f->clips[1], f->clip);

  // The file is gone: further copies and templates do not need it.
  std::filesystem::remove(assets.path() / "audio/Beep.json");
  // With the file deleted, a second read could not succeed, so this copy has to get its clip from
  // the cache.
  GameObject* b = InstantiatePrefab(w, Prefab{"templates/Pair.json"});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetComponent<Fields>()->clip, f->clip);
  // Copies the live object instead of the template, a separate route that must keep the same
  // pointers.
  GameObject* c = Instantiate(*a);
  EXPECT_EQ(c->GetComponent<Fields>()->clip, f->clip);
  EXPECT_EQ(c->GetComponent<Fields>()->clips, f->clips);
}

// The first load fails because the file does not exist yet. If that failure were remembered, the
// same path would go on failing after the file is written. Once a load succeeds, the next one
// returns the same clip.
TEST(AssetCache, FailedLoadsAreNotKept) {
  testsupport::TempAssets assets;
  std::string why;
  EXPECT_EQ(AssetCache::Load<AudioClip>("audio/Late.json", why), nullptr);
  EXPECT_NE(why.find("Late.json"), std::string::npos);
  assets.Write("audio/Late.json", R"({"length": 2})");
  auto clip = AssetCache::Load<AudioClip>("audio/Late.json", why);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->length, 2);
  EXPECT_EQ(AssetCache::Load<AudioClip>("audio/Late.json", why), clip);
}

// A clip made in code has no file to load it from again, so copying has to pass on the pointer
// itself. Going by asset path would lose it.
TEST(AssetCache, CopiesKeepAssetsMadeInCode) {
  TypeOf<Fields>();
  World w;
  GameObject* o = w.CreateObject("Speaker");
  auto* f = o->AddComponent<Fields>();
  f->clip = AudioClip::Make("Generated", 1.5f);
  // The empty second entry checks that a list keeps its length and order when one of its assets is
  // null.
  f->clips = {AudioClip::Make("One", 1), nullptr};
  auto* src = o->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = f->clip;
  GameObject* copy = Instantiate(*o);
  auto* cf = copy->GetComponent<Fields>();
  EXPECT_EQ(cf->clip, f->clip);
  EXPECT_EQ(cf->clips, f->clips);
  EXPECT_EQ(copy->GetComponent<AudioSource>()->clip, f->clip);
  // A copy must be as good a source as the original, so nothing may be lost on the second round.
  GameObject* copyOfCopy = Instantiate(*copy);
  EXPECT_EQ(copyOfCopy->GetComponent<Fields>()->clip, f->clip);
}

// The type of the argument picks the kind of access, and it must match the field's kind exactly.
TEST(FieldAccess, TypedGetAndSetByName) {
  TypeOf<Fields>();
  World w;
  auto* f = w.CreateObject("O")->AddComponent<Fields>();
  EXPECT_TRUE(SetField(*f, "speed", 2.5f));
  EXPECT_TRUE(SetField(*f, "count", 7));
  EXPECT_TRUE(SetField(*f, "on", true));
  EXPECT_TRUE(SetField(*f, "offset", Vector3(1, 2, 3)));
  EXPECT_TRUE(SetField(*f, "turn", Euler(0, 90, 0)));
  EXPECT_TRUE(SetField(*f, "tint", Color{0.5f, 0.25f, 0, 1}));
  EXPECT_EQ(f->speed, 2.5f);
  EXPECT_EQ(f->count, 7);
  EXPECT_TRUE(f->on);
  EXPECT_EQ(f->offset, Vector3(1, 2, 3));
  EXPECT_EQ(f->tint, (Color{0.5f, 0.25f, 0, 1}));
  Quaternion q;
  ASSERT_TRUE(GetField(*f, "turn", q));
  // Compared by angle because two quaternions can differ in their numbers and still be the same
  // rotation.
  EXPECT_LT(Angle(q, Euler(0, 90, 0)), 1e-3f);
  float speed = 0;
  ASSERT_TRUE(GetField(*f, "speed", speed));
  EXPECT_EQ(speed, 2.5f);

  // Wrong kind, unknown name, or a field that is not a plain value: refused, untouched.
  EXPECT_FALSE(SetField(*f, "speed", 3));
  EXPECT_FALSE(SetField(*f, "count", 1.0f));
  EXPECT_FALSE(SetField(*f, "nope", 1.0f));
  int n = -1;
  EXPECT_FALSE(GetField(*f, "offset", n));
  // A refused read leaves the caller's variable as it was, so the return value has to be checked
  // before using it.
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(FindFieldSlot(*f, "target"));
  EXPECT_FALSE(FindFieldSlot(*f, "clip"));
  EXPECT_EQ(f->speed, 2.5f);
  EXPECT_EQ(FieldKindByName(f->type(), "offset"), FieldKind::Vector3);
  // A field that exists but is not a plain value has the kind Other, and asking for its slot gives
  // nothing.
  EXPECT_EQ(FieldKindByName(f->type(), "clip"), FieldKind::Other);
}
