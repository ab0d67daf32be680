#pragma once
// Scene-wide look: fog, the ambient light and the sky colour. Each scene
// load resets them from the scene file's settings (defaults where a key is
// left out); the game may change them during play.
//
//   "settings": {"render": {"fog": true, "fogColor": [0.5, 0.6, 0.7],
//                           "fogMode": "Linear", "fogDensity": 0.01,
//                           "fogStartDistance": 10, "fogEndDistance": 150,
//                           "ambientLight": [0.3, 0.3, 0.35], "skyColor": [0.5, 0.7, 0.9]}}
//
// A bad value is logged with the file and the key, and its default is used.
// Fog modes: Linear fades between the start and end distances,
// Exponential as exp(-density d), ExponentialSquared as exp(-(density d)^2).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/types.h"

namespace engine {

class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };
template <class E>
struct EnumNames;
template <>
struct EnumNames<FogMode> {
  static constexpr const char* names[] = {"Linear", "Exponential", "ExponentialSquared"};
};

struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  Color skyColor{0.45f, 0.62f, 0.85f, 1};

  // The current world's settings.
  static RenderSettings& Current();
  static RenderSettings& Of(World& world);

  // Reads a scene's "render" settings; problems are logged naming `file`.
  static RenderSettings FromSceneSettings(const nlohmann::json& settings, const std::string& file);
  // How much of the fog colour a point `distance` away takes, 0..1 (0 with fog off).
  float FogAmount(float distance) const;
};

}  // namespace engine
