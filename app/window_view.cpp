#include "app/window_view.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"

namespace app {

void WindowView::Draw(engine::World& world) {
  DrawControls(world);
  DrawMap(world);
  DrawLog();
}

void WindowView::DrawControls(engine::World& world) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + 10, vp->WorkPos.y + 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 420), ImGuiCond_FirstUseEver);
  ImGui::Begin("Screen");
  ImGui::Text("Scene: %s", world.scenes().activeSceneName().c_str());
  ImGui::Text("Time %.1f s   scale %.2f   frame %llu", world.time().time, world.time().timeScale,
              static_cast<unsigned long long>(world.time().frameCount));
  ImGui::Separator();
  buttons_.clear();
  world.FindObjectsOfType(buttons_);
  int id = 0;
  for (engine::Button* b : buttons_) {
    ImGui::PushID(id++);
    const std::string label = b->gameObject().Path();
    if (!b->interactable) ImGui::BeginDisabled();
    if (ImGui::Button(label.c_str(), ImVec2(-1, 44))) b->Click();
    if (!b->interactable) ImGui::EndDisabled();
    ImGui::PopID();
  }
  if (buttons_.empty()) ImGui::TextDisabled("(no buttons on this screen)");
  ImGui::End();
}

void WindowView::DrawMap(engine::World& world) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + 380, vp->WorkPos.y + 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(520, 420), ImGuiCond_FirstUseEver);
  ImGui::Begin("Map (top-down, 1 cell = 5 m)");
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 size = ImGui::GetContentRegionAvail();
  const ImVec2 centre(origin.x + size.x * 0.5f, origin.y + size.y * 0.5f);
  const float scale = 4.0f;  // pixels per metre
  for (float g = -100; g <= 100; g += 5) {
    const ImU32 c = g == 0 ? IM_COL32(90, 90, 110, 255) : IM_COL32(45, 45, 55, 255);
    dl->AddLine(ImVec2(centre.x + g * scale, origin.y), ImVec2(centre.x + g * scale, origin.y + size.y), c);
    dl->AddLine(ImVec2(origin.x, centre.y - g * scale), ImVec2(origin.x + size.x, centre.y - g * scale), c);
  }
  std::vector<engine::GameObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    const engine::Vector3 p = o->transform().position();
    const ImVec2 s(centre.x + p.x * scale, centre.y - p.z * scale);
    if (s.x >= origin.x && s.x <= origin.x + size.x && s.y >= origin.y && s.y <= origin.y + size.y) {
      const ImU32 c = o->CompareTag("Player") ? IM_COL32(80, 200, 120, 255) : IM_COL32(200, 200, 220, 255);
      dl->AddCircleFilled(s, 3.0f, c);
      if (o->transform().parent() == nullptr) dl->AddText(ImVec2(s.x + 5, s.y - 7), c, o->name.c_str());
    }
    for (engine::Transform* t : o->transform().children()) stack.push_back(&t->gameObject());
  }
  ImGui::Dummy(size);
  ImGui::End();
}

void WindowView::DrawLog() {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + 10, vp->WorkPos.y + 440), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(890, 260), ImGuiCond_FirstUseEver);
  ImGui::Begin("Log");
  const auto& lines = engine::Log::Lines();
  const size_t first = lines.size() > 200 ? lines.size() - 200 : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    const auto& l = lines[i];
    const ImVec4 colour = l.level == engine::LogLevel::Error     ? ImVec4(1, 0.4f, 0.4f, 1)
                          : l.level == engine::LogLevel::Warning ? ImVec4(1, 0.85f, 0.4f, 1)
                                                                 : ImVec4(0.85f, 0.85f, 0.85f, 1);
    ImGui::TextColored(colour, "%s%s", engine::Log::Prefix(l.level), l.text.c_str());
  }
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 20) ImGui::SetScrollHereY(1.0f);
  ImGui::End();
}

}  // namespace app
