#pragma once
// The 3D view's shader programs (GLSL 3.30 core): lit meshes, terrains
// with blended layers and camera-facing particle quads. Lighting is one
// directional light plus the ambient colour; every program applies the
// scene's fog by distance from the camera.
#include <epoxy/gl.h>

#include <string>

namespace app {

struct MeshProgram {
  GLuint id = 0;
  GLint model, viewProj, normalMat, color, texScale, tex;
};

struct TerrainProgram {
  GLuint id = 0;
  GLint model, viewProj, normalMat, layerTex, layerColor, layerTile, layerCount;
};

struct ParticleProgram {
  GLuint id = 0;
  GLint viewProj;
};

// The uniforms shared by all three (set per camera).
struct SceneUniforms {
  GLint lightDir, lightColor, ambient, cameraPos, fogMode, fogColor, fogParams;
};

// Compiles and links `vertex` + `fragment`; 0 with the compiler's words in `why`.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& why);

bool BuildMeshProgram(MeshProgram& p, SceneUniforms& u, std::string& why);
bool BuildTerrainProgram(TerrainProgram& p, SceneUniforms& u, std::string& why);
bool BuildParticleProgram(ParticleProgram& p, SceneUniforms& u, std::string& why);

}  // namespace app
