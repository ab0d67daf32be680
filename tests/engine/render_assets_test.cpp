// Meshes (built-in and glTF), textures and materials, alone and in scenes.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/clone.h"
#include "engine/scene/scene_manager.h"
#include "support/log_text.h"
#include "support/temp_assets.h"
#include "support/trace.h"

using namespace engine;

namespace {


// Builds small assets in memory, loads them either directly through Mesh::Load or by way of a
// scene, then reads back the meshes, textures, materials and log lines that result. The glTF and
// PNG helpers return file contents as strings, which a test writes to the fixture's asset store
// before it loads anything that refers to them. Scene tests go through LoadScene and then find the
// renderers by object path in the shared world. Damaged files are expected to leave a usable
// placeholder and one log entry, while a missing mesh file fails the whole load.
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes at a time are packed into a 24-bit number and cut into four 6-bit indices. A
  // single byte 255 gives n = 0xFF0000, so the indices are 63 and 48 and the output is "/w==".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = bytes[i] << 16;
    if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    // A short last group still has to yield four characters, so each absent input byte becomes one
    // '='.
    out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? abc[n & 63] : '=';
  }
  return out;
}

// The buffer of TriangleGltf: three positions, then the indices.
std::vector<uint8_t> TriangleBytes(const std::vector<uint16_t>& indices) {
  std::vector<uint8_t> bytes;
  auto put = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  put(pos, sizeof pos);
  put(indices.data(), indices.size() * 2);
  while (bytes.size() % 4) bytes.push_back(0);
  return bytes;
}

// One red triangle facing the asset's front (+Z in glTF), on a node moved
// 5 along Z. `count` and `indices` let a case damage it; `uri` names a
// buffer file instead of carrying the buffer inside, and `nodes` replaces
// the node list (node 0 the scene's root).
std::string TriangleGltf(unsigned long long count = 3, std::vector<uint16_t> indices = {0, 1, 2},
                         const std::string& uri = "",
                         const std::string& nodes = R"([{"mesh": 0, "translation": [0, 0, 5]}])") {
  const std::vector<uint8_t> bytes = TriangleBytes(indices);
  const std::string n = std::to_string(bytes.size());
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": )" + nodes + R"(,
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
    "buffers": [{"byteLength": )" + n + R"(, "uri": ")" +
         (uri.empty() ? "data:application/octet-stream;base64," + Base64(bytes) : uri) + R"("}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": )" +
         std::to_string(indices.size() * 2) + R"(}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" + std::to_string(count) +
         R"(, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5123, "count": )" + std::to_string(indices.size()) +
         R"(, "type": "SCALAR"}]})";
}

// Encodes a w x h image of one opaque colour and returns the PNG file's bytes.
std::string Png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
  std::string out;
  // The writer takes a plain function pointer, so the lambda cannot capture `out` and receives it
  // through the context argument instead. It appends, because the encoder may hand over its output
  // in pieces.
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, 4, px.data(), w * 4);
  return out;
}

class RenderAssets : public ::testing::Test {
 protected:
  // A scene "S" with `objects` (JSON text of the objects list).
  bool LoadScene(const std::string& objects) {
    // The build order has to be read before the scene is loaded, and the && below skips the scene
    // if that first step fails.
    assets.Write("scenes/build_order.json", R"({"scenes": ["S"]})");
    assets.Write("scenes/S.json", R"({"objects": )" + objects + "}");
    return engine::SceneManager::Of(w).LoadBuildOrder() && engine::SceneManager::Of(w).LoadSceneNow("S");
  }
  // Declared before the world so that it is destroyed after it.
  testsupport::TempAssets assets;
  World w;
};

// Every built-in is closed and faces out: each triangle's front points away
// from the centre, and the box around it has the documented size.
struct PrimitiveCase {
  PrimitiveType type;
  Vector3 size;
};
class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveTheirSizeAndFaceOutward) {
  const auto m = Mesh::Primitive(GetParam().type);
  ASSERT_GT(m->triangleCount(), 0u);
  // The length of the difference between the two size vectors is compared with zero, which checks
  // all three axes in one go.
  EXPECT_NEAR(glm::distance(m->bounds.size(), GetParam().size), 0, 1e-4);
  EXPECT_NEAR(glm::length(m->bounds.center), 0, 1e-4);
  ASSERT_EQ(m->normals.size(), m->positions.size());
  ASSERT_EQ(m->uvs.size(), m->positions.size());
  for (size_t t = 0; t < m->indices.size(); t += 3) {
    const Vector3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]], c = m->positions[m->indices[t + 2]];
    // The cross product of two edges points out of the front, and its length is twice the
    // triangle's area. A zero length is caught first, since its dot product would also be zero and
    // be misreported as facing inward.
    const Vector3 front = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(front), 0) << "degenerate triangle " << t / 3;
    const Vector3 centroid = (a + b + c) / 3.0f;
    // For the shapes centred on the origin, the triangle's centroid serves as the outward
    // direction. The plane passes through the origin, so its centroids lie in the plane itself and
    // their dot product with the front would be 0; up is used instead.
    const Vector3 out = GetParam().type == PrimitiveType::Plane ? Vector3(0, 1, 0) : centroid;
    ASSERT_GT(glm::dot(front, out), 0) << "triangle " << t / 3 << " faces inward";
  }
  for (const Vector3& n : m->normals) ASSERT_NEAR(glm::length(n), 1, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Render, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Box, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}}));

TEST_F(RenderAssets, GltfBakesNodesKeepsTheFrontAndTheBaseColour) {
  assets.Write("meshes/tri.gltf", TriangleGltf());
  std::string why;
  const auto m = Mesh::Load("meshes/tri.gltf", why);
  ASSERT_TRUE(m) << why;
  EXPECT_EQ(m->error, "");
  EXPECT_EQ(m->name, "tri");
  ASSERT_EQ(m->positions.size(), 3u);
  ASSERT_EQ(m->indices.size(), 3u);
  // Mirrored across X into our space, moved by its node.
  EXPECT_NEAR(glm::distance(m->positions[1], Vector3(-1, 0, 5)), 0, 1e-6);
  // This vertex has x = 0, so it shows the node's offset alone: (0, 1, 0) becomes (0, 1, 5). The
  // vertex before it, (1, 0, 0), is the one that shows the mirroring.
  EXPECT_NEAR(glm::distance(m->positions[2], Vector3(0, 1, 5)), 0, 1e-6);
  // The asset's front (+Z) is still the front.
  const Vector3 a = m->positions[m->indices[0]], b = m->positions[m->indices[1]], c = m->positions[m->indices[2]];
  // Mirroring one axis reverses the winding. With the index order left as 0, 1, 2 the mirrored
  // edges (-1, 0, 0) and (0, 1, 0) would give a z of -1, so the loader has to reorder the indices
  // as well.
  EXPECT_GT(glm::cross(b - a, c - a).z, 0);
  // The asset supplies no normals, so this one was worked out by the loader and must agree with
  // the winding.
  EXPECT_NEAR(glm::distance(m->normals[0], Vector3(0, 0, 1)), 0, 1e-6);
  EXPECT_EQ(m->colors[0], Vector4(1, 0, 0, 1));
  // Compares the pointers, not the contents: the second load must return the same mesh object.
  EXPECT_EQ(Mesh::Load("meshes/tri.gltf", why), m) << "a file is read once";
}

// `why` is a fragment expected somewhere in the mesh's error, and `name` becomes the suffix of the
// test's name.
struct DamagedCase {
  const char* name;
  std::string content;
  const char* why;
};
// WithParamInterface adds the parameter without a second ::testing::Test base, which the fixture
// already brings in.
class DamagedGltf : public RenderAssets, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedGltf, DrawsThePlaceholderAndSaysSoOnceNamingFileAndObject) {
  assets.Write("meshes/bad.gltf", GetParam().content);
  ASSERT_TRUE(LoadScene(R"([{"name": "Crate", "children": [{"name": "Body",
      "components": [{"type": "MeshRenderer", "mesh": "meshes/bad.gltf"}]}]}])"));
  auto* r = w.Find("Crate/Body")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r->mesh);
  EXPECT_NE(r->mesh->error.find(GetParam().why), std::string::npos) << r->mesh->error;
  EXPECT_NEAR(glm::distance(r->mesh->bounds.size(), Vector3(1, 1, 1)), 0, 1e-5) << "the box stands in";
  // The object is named by its full path, so a reader of the log can tell which "Body" is meant.
  EXPECT_EQ(testsupport::LogMentions("Mesh \"meshes/bad.gltf\" of \"Crate/Body\""), 1u);
  testsupport::Frames(w, 3);
  // Searches for the bare file name this time, so that a differently worded message logged while
  // the frames ran would be counted too.
  EXPECT_EQ(testsupport::LogMentions("meshes/bad.gltf"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Render, DamagedGltf,
                         ::testing::Values(DamagedCase{"NotJson", "{\"asset\": {\"vers", "not a readable glTF"},
                                           DamagedCase{"AccessorPastBuffer", TriangleGltf(40), "past the end"},
                                           DamagedCase{"IndexPastVertices", TriangleGltf(3, {0, 1, 7}), "past the vertices"},
                                           DamagedCase{"NoTriangles", R"({"asset": {"version": "2.0"}})", "no triangles"},
                                           // 2^62 elements: no size computed from it may wrap around.
                                           DamagedCase{"AccessorCountBeyondAnyBuffer", TriangleGltf(1ull << 62), "more than"},
                                           // A node named twice would copy its subtree (doubling at every level).
                                           DamagedCase{"ChildNamedTwice",
                                                       TriangleGltf(3, {0, 1, 2}, "",
                                                                    R"([{"children": [1, 1]}, {"mesh": 0}])"),
                                                       "node 1 is used twice"},
                                           DamagedCase{"ChildOfTwoParents",
                                                       TriangleGltf(3, {0, 1, 2}, "",
                                                                    R"([{"children": [1, 2]}, {"children": [3]}, {"children": [3]}, {"mesh": 0}])"),
                                                       "node 3 is used twice"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderAssets, BuffersAreReadOnlyFromRegularFilesUnderTheAssetsFolder) {
  // Beside the file: read. Outside the assets folder, or a pipe that would
  // block the load for ever: refused, and the box stands in.
  const std::vector<uint8_t> bytes = TriangleBytes({0, 1, 2});
  const std::string data(bytes.begin(), bytes.end());
  assets.Write("meshes/tri.bin", data);
  const std::filesystem::path outside = assets.path().parent_path() / (assets.path().filename().string() + "-outside.bin");
  std::ofstream(outside, std::ios::binary) << data;
  ASSERT_EQ(::mkfifo((assets.path() / "meshes/pipe.bin").c_str(), 0600), 0);
  struct Case {
    const char* file;
    std::string uri;
    const char* why;  // empty: it reads
  };
  const Case cases[] = {
      {"meshes/beside.gltf", "tri.bin", ""},
      {"meshes/outside.gltf", "../../" + outside.filename().string(), "not found"},
      {"meshes/pipe.gltf", "pipe.bin", "not a regular file"},
  };
  for (const Case& c : cases) {
    assets.Write(c.file, TriangleGltf(3, {0, 1, 2}, c.uri));
    std::string why;
    const auto m = Mesh::Load(c.file, why);
    ASSERT_TRUE(m) << why;
    if (*c.why == 0) {
      EXPECT_EQ(m->error, "") << c.file;
      EXPECT_EQ(m->positions.size(), 3u) << c.file;
    } else {
      EXPECT_NE(m->error.find(c.why), std::string::npos) << c.file << ": " << m->error;
      EXPECT_NEAR(glm::distance(m->bounds.size(), Vector3(1, 1, 1)), 0, 1e-5) << c.file;
    }
  }
  std::filesystem::remove(outside);
}

TEST_F(RenderAssets, AnImageLargerThanTheLimitIsRefusedFromItsHeader) {
  // A 16384 x 16384 picture would take 1 GB decoded: its header says so,
  // and it is refused before anything is decoded.
  std::string png = Png(1, 1, 0, 0, 0);
  for (int at : {16, 20}) {  // IHDR width and height, big-endian
    png[at] = 0, png[at + 1] = 0, png[at + 2] = 0x40, png[at + 3] = 0;
  }
  assets.Write("textures/huge.png", png);
  assets.Write("textures/fine.png", Png(64, 64, 0, 0, 0));
  std::string why;
  const auto huge = Texture::Load("textures/huge.png", why);
  ASSERT_TRUE(huge) << why;
  EXPECT_NE(huge->error.find("16384 x 16384"), std::string::npos) << huge->error;
  EXPECT_EQ(huge->width * huge->height * 4, static_cast<int>(huge->rgba.size()));
  const auto fine = Texture::Load("textures/fine.png", why);
  ASSERT_TRUE(fine) << why;
  EXPECT_EQ(fine->error, "");
}

TEST_F(RenderAssets, AMissingMeshFileFailsTheSceneLoadNamingIt) {
  EXPECT_FALSE(LoadScene(R"([{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "meshes/none.gltf"}]}])"));
  EXPECT_EQ(1u, testsupport::LogMentions("meshes/none.gltf"));
}

TEST_F(RenderAssets, TexturesDecodeAndADamagedOneIsAPlaceholderReportedOnce) {
  assets.Write("textures/green.png", Png(4, 2, 0, 200, 0));
  // The first 33 bytes of a PNG are its signature and header chunk, so cutting at 40 keeps the
  // image size readable but loses the pixel data.
  assets.Write("textures/broken.png", Png(4, 2, 0, 200, 0).substr(0, 40));
  ASSERT_TRUE(LoadScene(R"([
      {"name": "Good", "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"mainTexture": "textures/green.png"}}]},
      {"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"mainTexture": "textures/broken.png"}}]}])"));
  const Texture* good = w.Find("Good")->GetComponent<MeshRenderer>()->material.mainTexture.get();
  ASSERT_TRUE(good);
  EXPECT_EQ(good->error, "");
  EXPECT_EQ(good->width, 4);
  EXPECT_EQ(good->height, 2);
  // Index 1 is the green channel of the first pixel, kept as the 0 to 255 value that was written.
  EXPECT_EQ(good->rgba[1], 200);
  const Texture* bad = w.Find("Bad")->GetComponent<MeshRenderer>()->material.mainTexture.get();
  ASSERT_TRUE(bad);
  EXPECT_NE(bad->error, "");
  // The placeholder may have any size, but its pixel buffer must match its own width and height at
  // four bytes a pixel.
  EXPECT_EQ(bad->width * bad->height * 4, static_cast<int>(bad->rgba.size()));
  EXPECT_EQ(testsupport::LogMentions("Texture \"textures/broken.png\" of \"Bad\""), 1u);
  EXPECT_EQ(0u, testsupport::LogMentions("green.png"));
}

TEST_F(RenderAssets, MaterialColoursArePerRendererAndCopiesKeepThem) {
  ASSERT_TRUE(LoadScene(R"([{"name": "Flash", "components": [
      {"type": "MeshRenderer", "mesh": "Sphere", "material": {"color": [1, 0.5, 0], "tintColor": [0.5, 0.5, 0.5, 0.5]}}]}])"));
  auto* a = w.Find("Flash")->GetComponent<MeshRenderer>();
  // The scene gives three components; the missing alpha is filled in as 1.
  EXPECT_EQ(a->material.GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(a->material.GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // The draw colour is the product of colour and tint, channel by channel: 1 x 0.5, 0.5 x 0.5, 0 x
  // 0.5 and, for alpha, 1 x 0.5.
  EXPECT_EQ(a->material.drawColor(), (Color{0.5f, 0.25f, 0, 0.5f}));
  // Setting an unknown property reports false and must not create it, which the next check
  // confirms.
  EXPECT_FALSE(a->material.SetColor("_Glow", Color::Red()));
  EXPECT_FALSE(a->material.HasProperty("_Glow"));

  GameObject* copy = engine::Instantiate(a->gameObject());
  auto* b = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(b->material.GetColor("_Color"), a->material.GetColor("_Color"));
  EXPECT_EQ(b->mesh, a->mesh) << "built-in meshes are shared";
  // Changes the copy only, to show that the two renderers do not share one material.
  ASSERT_TRUE(b->material.SetColor("_Color", {1, 1, 1, 0.25f}));
  EXPECT_EQ(a->material.color, (Color{1, 0.5f, 0, 1})) << "the original keeps its own colour";

  // Every renderer under an object, including inactive ones when asked.
  GameObject* child = w.CreateObject("Child", &copy->transform());
  child->AddComponent<MeshRenderer>();
  child->SetActive(false);
  std::vector<Renderer*> found;
  copy->GetComponentsInChildren(found);
  EXPECT_EQ(found.size(), 1u);
  // Emptied so that the second search is counted by itself: the copy's own renderer plus the
  // inactive child's.
  found.clear();
  copy->GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(RenderAssets, BoundsFollowTheObject) {
  GameObject* o = w.CreateObject("Pillar");
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = Mesh::Primitive(PrimitiveType::Cylinder);
  o->transform().SetPosition({5, 1, 0});
  o->transform().SetLocalScale({1, 3, 1});     // 6 high
  o->transform().SetEulerAngles({0, 0, 90});  // lying along X
  // The 1 x 2 x 1 cylinder is scaled to 1 x 6 x 1 and then turned, so the world box is 6 x 1 x 1.
  // Its centre stays at the object's position because the mesh is centred on its own origin.
  const Bounds b = r->bounds();
  EXPECT_NEAR(glm::distance(b.center, Vector3(5, 1, 0)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(b.size(), Vector3(6, 1, 1)), 0, 1e-4);
}

}  // namespace
