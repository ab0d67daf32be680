#include "app/layout_trace.h"

#include <string>
#include <vector>

#include "app/run_trace.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/widgets/shown_widgets.h"

namespace app {

void TraceShownLayout(const engine::World& world, engine::Vector2 screen, int request) {
  if (!engine::trace::On()) return;
  std::vector<engine::Canvas*> canvases;
  std::vector<engine::ShownWidget> shown;
  engine::CollectShownWidgets(world, screen, canvases, shown);
  std::vector<std::pair<std::string, engine::Rect>> lines;
  lines.reserve(shown.size() + 1);
  for (const engine::ShownWidget& s : shown) lines.emplace_back(s.object->Path(), s.rect);
  // The window draws the minimap while it has a player to centre on.
  if (const auto* map = world.FindObjectOfType<engine::Minimap>(); map && map->isActiveAndEnabled() && map->centre())
    lines.emplace_back(map->gameObject().Path(), map->ScreenRect(screen));
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    const engine::Rect& r = lines[i].second;
    engine::trace::Emit(kinds::Layout, {{"request", request},
                                        {"index", i},
                                        {"of", count},
                                        {"path", lines[i].first},
                                        {"x", r.x},
                                        {"y", screen.y - (r.y + r.height)},
                                        {"width", r.width},
                                        {"height", r.height},
                                        {"screen_width", screen.x},
                                        {"screen_height", screen.y}});
  }
}

}  // namespace app
