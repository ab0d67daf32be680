#pragma once
// How the navigation mesh of a scene is built, from the scene file's
// settings:
//   "settings": {"navigation": {"layers": [0], "agentRadius": 0.5, ...}}
// Every key is optional; "navigation": false builds no mesh; a scene without
// the key builds from layer 0 with the defaults below.
//
//   layers               0-31   layers whose static colliders (no rigid body,
//                               not triggers) are walked on and around
//   agentRadius          0.5 m  how far the mesh keeps from walls and edges
//   agentHeight          2.0 m  clearance an agent needs under ceilings
//   agentClimb           0.4 m  highest ledge walked up or down
//   maxSlope             45 deg steepest walkable ground
//   cellSize             0.2 m  horizontal voxel size (finer: truer, slower)
//   cellHeight           0.1 m  vertical voxel size
//   tileSize             64     cells per tile side (12.8 m with the defaults)
//   regionMinSize        8      cells: smaller islands are dropped
//   regionMergeSize      20     cells: smaller regions merge into neighbours
//   edgeMaxLength        12 m   longest polygon edge along walls
//   edgeMaxError         1.3    cells: how far outlines may leave the voxels
//   detailSampleDistance 6      cells between height samples (0: none; else
//                               at least 0.9 m)
//   detailSampleMaxError 1      cells of height error the detail mesh allows
//
// Sizes are rounded to voxels: radius and height up, climb down. The agent
// is at least 3 voxels (cellHeight) tall.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

struct NavBuildSettings {
  bool enabled = true;
  uint32_t layerMask = 1u << 0;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float maxSlope = 45;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  int tileSize = 64;
  float regionMinSize = 8;
  float regionMergeSize = 20;
  float edgeMaxLength = 12;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6;
  float detailSampleMaxError = 1;

  static constexpr int kMinAgentVoxels = 3;
  static constexpr float kMinDetailSampleMetres = 0.9f;

  // Reads the "navigation" entry of a scene's settings. A bad value is
  // logged (naming `file` and the key) and its default kept, or, below a
  // limit that depends on another value, the least value accepted used.
  static NavBuildSettings FromSceneSettings(const nlohmann::json& settings, const std::string& file);
  // What FromSceneSettings would log, for check-scenes.
  static std::vector<std::string> Problems(const nlohmann::json& settings, const std::string& file);
};

}  // namespace engine
