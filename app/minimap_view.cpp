#include "app/minimap_view.h"

#include <imgui.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/kits/minimap.h"

namespace app {

void DrawMinimap(engine::World& world) {
  engine::Minimap* map = world.FindObjectOfType<engine::Minimap>();
  if (!map || !map->isActiveAndEnabled()) return;
  static std::vector<engine::Minimap::Blip> blips;  // reused every frame
  if (!map->Collect(blips)) return;

  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const engine::Rect square = map->ScreenRect({vp->WorkSize.x, vp->WorkSize.y});
  const float radius = square.width * 0.5f;
  // Screen points grow upward; the window's downward from the top.
  const ImVec2 c(vp->WorkPos.x + square.x + radius, vp->WorkPos.y + vp->WorkSize.y - square.y - radius);

  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->AddCircleFilled(c, radius, IM_COL32(20, 28, 24, 190), 48);
  dl->AddCircle(c, radius, IM_COL32(200, 220, 200, 220), 48, 2);
  // The player: a small arrow pointing up (the view direction when the map turns).
  dl->AddTriangleFilled(ImVec2(c.x, c.y - 7), ImVec2(c.x - 5, c.y + 5), ImVec2(c.x + 5, c.y + 5), IM_COL32(255, 255, 255, 255));
  for (const auto& b : blips) {
    const ImVec2 p(c.x + b.position.x * radius, c.y - b.position.y * radius);
    const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(b.color.r, b.color.g, b.color.b, b.color.a));
    dl->AddCircleFilled(p, 4.5f, col, 12);
    dl->AddCircle(p, 4.5f, IM_COL32(0, 0, 0, 160), 12);
  }
}

}  // namespace app
