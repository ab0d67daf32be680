#include "app/window_view.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_service.h"
#include "engine/services/screen_fader.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_button.h"

namespace app {

void WindowView::Draw(engine::World& world) {
  DrawControls(world);
  DrawMap(world);
  DrawLog();
}

namespace {
ImVec4 ToImGui(const engine::Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// The view's windows start one above the other in a column at the left edge,
// under a quarter of the screen wide, so the HUD's debug buttons beside it
// stay in reach; `top` and `height` are shares of the screen's height.
void PlaceInColumn(float top, float height) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const float h = vp->WorkSize.y;
  ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + 10, vp->WorkPos.y + 10 + top * h), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(vp->WorkSize.x * 0.22f - 10, height * h - 10), ImGuiCond_FirstUseEver);
}
}  // namespace

void WindowView::DrawControls(engine::World& world) {
  PlaceInColumn(0, 0.4f);
  ImGui::Begin("Screen");
  ImGui::Text("Scene: %s", engine::SceneManager::Of(world).activeSceneName().c_str());
  ImGui::Text("Time %.1f s   scale %.2f   frame %llu", world.time().time, world.time().timeScale,
              static_cast<unsigned long long>(world.time().frameCount));

  // Labels and bars on screen.
  texts_.clear();
  world.FindObjectsOfType(texts_);
  images_.clear();
  world.FindObjectsOfType(images_);
  if (!texts_.empty() || !images_.empty()) ImGui::Separator();
  for (engine::Text* t : texts_) {
    if (!t->isActiveAndEnabled() || t->text.empty()) continue;
    if (t->gameObject().GetComponent<engine::Button>()) continue;  // shown on its button
    if (t->transform().parent() && t->transform().parent()->gameObject().GetComponent<engine::Button>()) continue;
    ImGui::TextColored(ToImGui(t->color), "%s", t->text.c_str());
  }
  for (engine::Image* im : images_) {
    if (!im->isActiveAndEnabled() || im->fillAmount() >= 1.0f) continue;
    ImGui::ProgressBar(im->fillAmount(), ImVec2(-1, 0), im->gameObject().name.c_str());
  }

  // Buttons, labelled by their own text where they have one.
  ImGui::Separator();
  buttons_.clear();
  world.FindObjectsOfType(buttons_);
  int id = 0;
  for (engine::Button* b : buttons_) {
    if (!b->isActiveAndEnabled()) continue;
    ImGui::PushID(id++);
    const engine::Text* caption = b->gameObject().GetComponentInChildren<engine::Text>();
    const std::string label = caption && !caption->text.empty() ? caption->text : b->gameObject().name;
    const bool usable = b->interactable && engine::CanvasGroup::AllowsInteraction(b->gameObject());
    if (!usable) ImGui::BeginDisabled();
    if (ImGui::Button(label.c_str(), ImVec2(-1, 40))) b->Click();
    if (!usable) ImGui::EndDisabled();
    ImGui::PopID();
  }
  // On-screen touch controls: held while the mouse button is held on them.
  touch_.clear();
  world.FindObjectsOfType(touch_);
  for (size_t i = 0; i < touch_.size(); ++i) {
    engine::TouchButton* t = touch_[i];
    if (!t->isActiveAndEnabled()) continue;
    ImGui::PushID(id++);
    const bool usable = engine::CanvasGroup::AllowsInteraction(t->gameObject());
    if (!usable) ImGui::BeginDisabled();
    if (i % 4 != 0) ImGui::SameLine();
    ImGui::Button(t->control.c_str(), ImVec2(80, 40));
    const bool held = usable && ImGui::IsItemActive();
    if (!usable) ImGui::EndDisabled();
    if (held && !t->pressed()) t->PointerDown();
    if (!held && t->pressed()) t->PointerUp();
    ImGui::PopID();
  }
  if (id == 0) ImGui::TextDisabled("(no buttons on this screen)");

  // What the platform kits have on show.
  if (auto* ads = world.FindObjectOfType<engine::AdService>(true)) {
    if (ads->interstitialShowing())
      ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "[interstitial ad, placement %d]", ads->interstitialPlacement());
    if (ads->rewardedVideoPlaying())
      ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "[rewarded video, placement %d]", ads->rewardedVideoPlacement());
    if (ads->bannersShowing() > 0) ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "[banner ad]");
  }
  ImGui::End();

  if (auto* fader = world.FindObjectOfType<engine::ScreenFader>(true)) {
    const float a = fader->alpha();
    if (a > 0) {
      const engine::Color c = fader->fadeColor;
      const ImGuiViewport* vp = ImGui::GetMainViewport();
      ImGui::GetForegroundDrawList()->AddRectFilled(vp->Pos, ImVec2(vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y),
                                                    ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, a)));
    }
  }
}

void WindowView::DrawMap(engine::World& world) {
  PlaceInColumn(0.4f, 0.34f);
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
    // Screen-space and bookkeeping objects sit at the origin: leave them out.
    const bool placed = p != engine::Vector3(0, 0, 0) || o->CompareTag("Player");
    if (placed && s.x >= origin.x && s.x <= origin.x + size.x && s.y >= origin.y && s.y <= origin.y + size.y) {
      const ImU32 c = o->CompareTag("Player") ? IM_COL32(80, 200, 120, 255) : IM_COL32(200, 200, 220, 255);
      dl->AddCircleFilled(s, 3.0f, c);
      if (o->transform().parent() == nullptr || o->CompareTag("Player")) dl->AddText(ImVec2(s.x + 5, s.y - 7), c, o->name.c_str());
    }
    for (engine::Transform* t : o->transform().children()) stack.push_back(&t->gameObject());
  }
  ImGui::Dummy(size);
  ImGui::End();
}

void WindowView::DrawLog() {
  PlaceInColumn(0.74f, 0.25f);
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
