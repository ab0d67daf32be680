#include "app/gl_shaders.h"

#include <string>

namespace app {

namespace {

// Lighting and fog, shared by every fragment shader.
const char* kShade = R"(
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour x intensity; black without a light
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;      // -1 off, 0 linear, 1 exponential, 2 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;   // density, start, end
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;     // 0: nothing in shadow
// How much of the sun reaches a point, from its place in the sun's view
// (x, y and depth in 0..1); the compare filter blends the four nearest texels.
float Sunlit(vec3 p) {
  if (uShadowOn == 0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadowMap, p);
}
vec3 Fog(vec3 c, vec3 world) {
  if (uFogMode < 0) return c;
  float d = length(world - uCameraPos);
  float keep;
  if (uFogMode == 0) keep = uFogParams.z > uFogParams.y ? (uFogParams.z - d) / (uFogParams.z - uFogParams.y) : (d < uFogParams.z ? 1.0 : 0.0);
  else if (uFogMode == 1) keep = exp(-uFogParams.x * d);
  else { float k = uFogParams.x * d; keep = exp(-k * k); }
  return mix(uFogColor.rgb, c, clamp(keep, 0.0, 1.0));
}
vec3 Shade(vec3 base, vec3 n, vec3 world, vec3 sunView) {
  float diffuse = max(dot(normalize(n), -uLightDir), 0.0);
  if (diffuse > 0.0) diffuse *= Sunlit(sunView);
  return Fog(base * (uAmbient + uLightColor * diffuse), world);
}
)";

// Every mesh draws instanced: each instance brings its model matrix, the
// matrix for its normals and its material colour.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;     // 4, 5, 6, 7
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uSunViewProj;  // world to the shadow map's 0..1 cube
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vSun;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv * uTexScale;
  vColor = aColor * iColor;
  vSun = (uSunViewProj * w).xyz;
  gl_Position = uViewProj * w;
}
)";

// The sun's view of the casters: depth only.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); }
)";
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* kMeshFragmentMain = R"(
uniform sampler2D uTex;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vSun;
out vec4 oColor;
void main() {
  vec4 base = texture(uTex, vUv) * vColor;
  oColor = vec4(Shade(base.rgb, vNormal, vWorld, vSun), base.a);
}
)";

const char* kTerrainVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uSunViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vLocal;
out vec3 vSun;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vLocal = aPos.xz;
  vSun = (uSunViewProj * w).xyz;
  gl_Position = uViewProj * w;
}
)";

const char* kTerrainFragmentMain = R"(
uniform sampler2D uLayerTex[4];
uniform vec4 uLayerColor[4];
uniform vec2 uLayerTile[4];
uniform int uLayerCount;
uniform sampler2D uWeights;  // layers 0 to 3 in red to alpha
uniform vec4 uWeightUv;      // local x, z to the weights' texture: scale (x, z), offset (z, w)
in vec3 vWorld;
in vec3 vNormal;
in vec2 vLocal;
in vec3 vSun;
out vec4 oColor;
void main() {
  vec4 w = texture(uWeights, vLocal * uWeightUv.xy + uWeightUv.zw);
  float total = w.x + w.y + w.z + w.w;
  if (total <= 0.0) { w = vec4(1.0, 0.0, 0.0, 0.0); total = 1.0; }
  // A layer is looked up only where it has weight: most of a field is one layer.
  vec3 base = vec3(0.0);
  if (w.x > 0.002) base += w.x * texture(uLayerTex[0], vLocal / uLayerTile[0]).rgb * uLayerColor[0].rgb;
  if (uLayerCount > 1 && w.y > 0.002) base += w.y * texture(uLayerTex[1], vLocal / uLayerTile[1]).rgb * uLayerColor[1].rgb;
  if (uLayerCount > 2 && w.z > 0.002) base += w.z * texture(uLayerTex[2], vLocal / uLayerTile[2]).rgb * uLayerColor[2].rgb;
  if (uLayerCount > 3 && w.w > 0.002) base += w.w * texture(uLayerTex[3], vLocal / uLayerTile[3]).rgb * uLayerColor[3].rgb;
  oColor = vec4(Shade(base / total, vNormal, vWorld, vSun), 1.0);
}
)";

// There is no model matrix: the corners must arrive in world space, already turned to face the
// view.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;    // corner, already spread across the view
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// r is 0 at the centre and 1 at the middle of each edge; halfway out alpha is scaled by 0.75, and
// the corners clamp to zero. Particles take fog but no lighting.
const char* kParticleFragmentMain = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
  // A soft round dot.
  float r = length(vUv - vec2(0.5)) * 2.0;
  float a = vColor.a * clamp(1.0 - r * r, 0.0, 1.0);
  oColor = vec4(Fog(vColor.rgb, vWorld), a);
}
)";

// Returns a shader the caller must delete, or 0 with the stage and the driver's log in why. A log
// longer than the buffer is cut short. GL copies the source, so the string need not outlive the
// call.
GLuint Compile(GLenum kind, const std::string& source, std::string& why) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    why = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The version line has to come first in a shader, so the shared block carries none. That block
// precedes the main part because GLSL functions must be declared before they are called.
std::string Fragment(const char* main) { return std::string("#version 330 core\n") + kShade + main; }

void Scene(GLuint id, SceneUniforms& u) {
  u.lightDir = glGetUniformLocation(id, "uLightDir");
  u.lightColor = glGetUniformLocation(id, "uLightColor");
  u.ambient = glGetUniformLocation(id, "uAmbient");
  u.cameraPos = glGetUniformLocation(id, "uCameraPos");
  u.fogMode = glGetUniformLocation(id, "uFogMode");
  u.fogColor = glGetUniformLocation(id, "uFogColor");
  u.fogParams = glGetUniformLocation(id, "uFogParams");
  u.shadowMap = glGetUniformLocation(id, "uShadowMap");
  u.shadowOn = glGetUniformLocation(id, "uShadowOn");
  u.sunViewProj = glGetUniformLocation(id, "uSunViewProj");
}

}  // namespace

// Takes complete sources, version lines included. The caller owns the returned program; 0 means
// failure.
GLuint BuildProgram(const char* vertex, const char* fragment, std::string& why) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, why);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, why);
  if (!fs) {
    // The vertex shader has compiled by now and would leak without this.
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it: GL frees it together with the program, so no shader
  // ids need keeping, whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Two stages that compile alone can still fail here, for example when an input of the fragment
  // stage has no matching output.
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    why = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

namespace {
// Builds one of our programs: a vertex shader and a fragment shader's main
// part after the shared lighting and fog, with the shared uniforms looked up.
bool Build(GLuint& id, const char* vertex, const char* fragmentMain, SceneUniforms& u, std::string& why) {
  // The temporary string lasts until the end of this statement, long enough for the compile. id is
  // overwritten without deleting a program it held before, and is 0 after a failure.
  id = BuildProgram(vertex, Fragment(fragmentMain).c_str(), why);
  if (!id) return false;
  Scene(id, u);
  return true;
}
}  // namespace

bool BuildMeshProgram(MeshProgram& p, SceneUniforms& u, std::string& why) {
  if (!Build(p.id, kMeshVertex, kMeshFragmentMain, u, why)) return false;
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.texScale = glGetUniformLocation(p.id, "uTexScale");
  p.tex = glGetUniformLocation(p.id, "uTex");
  return true;
}

bool BuildTerrainProgram(TerrainProgram& p, SceneUniforms& u, std::string& why) {
  if (!Build(p.id, kTerrainVertex, kTerrainFragmentMain, u, why)) return false;
  p.model = glGetUniformLocation(p.id, "uModel");
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.normalMat = glGetUniformLocation(p.id, "uNormalMat");
  p.layerTex = glGetUniformLocation(p.id, "uLayerTex");
  p.layerColor = glGetUniformLocation(p.id, "uLayerColor");
  p.layerTile = glGetUniformLocation(p.id, "uLayerTile");
  p.layerCount = glGetUniformLocation(p.id, "uLayerCount");
  p.weights = glGetUniformLocation(p.id, "uWeights");
  p.weightUv = glGetUniformLocation(p.id, "uWeightUv");
  return true;
}

bool BuildDepthProgram(DepthProgram& p, std::string& why) {
  p.id = BuildProgram(kDepthVertex, kDepthFragment, why);
  if (!p.id) return false;
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  return true;
}

// Besides the shared uniforms only the view-projection is looked up, as this program has no
// texture or model matrix.
bool BuildParticleProgram(ParticleProgram& p, SceneUniforms& u, std::string& why) {
  if (!Build(p.id, kParticleVertex, kParticleFragmentMain, u, why)) return false;
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  return true;
}

}  // namespace app
