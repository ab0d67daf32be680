#pragma once
// The 3D view's shader programs (GLSL 3.30 core): lit meshes (instanced),
// terrains with blended layers, camera-facing particle quads and the sun's
// depth view for shadows. Lighting is one directional light, shadowed by
// the sun's depth map, plus the ambient colour; every program applies the
// scene's fog by distance from the camera.
#include <epoxy/gl.h>

#include <string>

namespace app {

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj, texScale, tex;
};

// The per-instance attributes every mesh program reads: the model matrix at
// 4..7, the normal matrix's columns at 8..10, the colour at 11.
constexpr GLuint kInstanceModelAttr = 4, kInstanceNormalAttr = 8, kInstanceColorAttr = 11;
constexpr int kInstanceFloats = 16 + 12 + 4;

struct DepthProgram {
  GLuint id = 0;
  GLint viewProj;
};

struct TerrainProgram {
  GLuint id = 0;
  GLint model, viewProj, normalMat, layerTex, layerColor, layerTile, layerCount, weights, weightUv;
};

struct ParticleProgram {
  GLuint id = 0;
  GLint viewProj;
};

// The uniforms shared by all three (set per camera).
struct SceneUniforms {
  GLint lightDir, lightColor, ambient, cameraPos, fogMode, fogColor, fogParams;
  GLint shadowMap, shadowOn, sunViewProj;  // -1 where a program has none
};

// Compiles and links `vertex` + `fragment`; 0 with the compiler's words in `why`.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& why);

bool BuildMeshProgram(MeshProgram& p, SceneUniforms& u, std::string& why);
bool BuildTerrainProgram(TerrainProgram& p, SceneUniforms& u, std::string& why);
bool BuildParticleProgram(ParticleProgram& p, SceneUniforms& u, std::string& why);
bool BuildDepthProgram(DepthProgram& p, std::string& why);

}  // namespace app
