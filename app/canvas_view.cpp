#include "app/canvas_view.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/services/ad_service.h"
#include "engine/services/screen_fader.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "engine/widgets/touch_button.h"
#include "engine/widgets/touch_hits.h"
#include "engine/widgets/touch_joystick.h"

namespace app {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

ImU32 Col(const Color& c, float alpha = 1) {
  return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}
Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ImVec2 Min(const Rect& r) { return {r.x, r.y}; }
ImVec2 Max(const Rect& r) { return {r.x + r.width, r.y + r.height}; }

// Calls fn(begin, end) for each line of `text` as drawn `pixels` high and
// wrapped at `wrap` (0: no wrapping).
template <class F>
void ForEachLine(const ImFont* font, float pixels, float wrap, std::string_view text, F&& fn) {
  // The wrap function wants a factor of the font's own size, not a height in pixels.
  const float scale = pixels / font->FontSize;
  const char* p = text.data();
  const char* const end = p + text.size();
  // The end itself counts as a start, so "a\n" gives two lines, the second empty.
  while (p <= end) {
    const char* nl = std::find(p, end, '\n');
    const char* s = p;
    do {
      const char* cut = wrap > 0 ? font->CalcWordWrapPositionA(scale, s, nl, wrap) : nl;
      if (cut == s && s < nl) cut = s + 1;  // a word wider than the line still advances
      fn(s, cut);
      // The spaces after a cut are skipped, so a wrapped line does not begin with a blank.
      s = cut;
      while (s < nl && *s == ' ') ++s;
    } while (s < nl);
    if (nl == end) break;
    p = nl + 1;
  }
}

// Text aligned in a rectangle (window points), with a soft shadow so it reads over the 3D view.
void DrawText(ImDrawList* dl, const ImFont* font, float pixels, const Rect& r, engine::TextAnchor align,
              std::string_view text, ImU32 colour, bool wrap) {
  if (text.empty() || pixels < 1) return;
  const float wrapWidth = wrap ? std::max(r.width, 1.0f) : 0;
  int lines = 0;
  // A first pass only counts the lines, since the height of the whole block must be known before
  // its first line can be placed.
  ForEachLine(font, pixels, wrapWidth, text, [&](const char*, const char*) { ++lines; });
  const float lineHeight = pixels * 1.15f;
  // Two lines of 20 pixels take 46. In a rectangle 100 high, a fraction of 0.5 leaves 27 above
  // them, and 1.5 more centres the glyphs in their line.
  float y = r.y + (r.height - lines * lineHeight) * engine::VerticalFraction(align) + (lineHeight - pixels) * 0.5f;
  // Light text gets the shadow; dark text sits on a light surface already.
  const float red = (colour >> IM_COL32_R_SHIFT) & 0xFF, green = (colour >> IM_COL32_G_SHIFT) & 0xFF,
              blue = (colour >> IM_COL32_B_SHIFT) & 0xFF;
  // A weighted brightness from 0 to 255: white gives 255 and gets the shadow, a grey of 60 does
  // not.
  const bool light = 0.3f * red + 0.59f * green + 0.11f * blue > 128;
  const float shadow = std::max(1.0f, pixels / 18);
  // The shadow's alpha follows the text's, so both fade together.
  const ImU32 shadowColour = IM_COL32(0, 0, 0, ((colour >> IM_COL32_A_SHIFT) & 0xFF) * 0.45f);
  ForEachLine(font, pixels, wrapWidth, text, [&](const char* b, const char* e) {
    // Each line is measured without a width limit and aligned by its own width.
    const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0, b, e).x;
    const float x = r.x + (r.width - w) * engine::HorizontalFraction(align);
    if (light) dl->AddText(font, pixels, ImVec2(x + shadow, y + shadow), shadowColour, b, e);
    dl->AddText(font, pixels, ImVec2(x, y), colour, b, e);
    y += lineHeight;
  });
}

// The point where a ray from the centre at `angle` (clockwise from up) leaves the rectangle.
ImVec2 EdgePoint(const Rect& r, float angle) {
  const float dx = std::sin(angle), dy = -std::cos(angle);
  const float hx = r.width * 0.5f, hy = r.height * 0.5f;
  // The ray ends at whichever side it meets first. In a rectangle 100 by 50 at angle 0 only the
  // vertical distance counts, so t is 25 and the point is the middle of the top edge. The tiny
  // limits avoid a division by zero.
  const float t = std::min(std::abs(dx) > 1e-6f ? hx / std::abs(dx) : FLT_MAX, std::abs(dy) > 1e-6f ? hy / std::abs(dy) : FLT_MAX);
  return {r.x + hx + dx * t, r.y + hy + dy * t};
}

// A radial fill, clockwise from the top: a fan of triangles, textured or plain.
void RadialFill(ImDrawList* dl, const Rect& r, float fill, ImU32 colour, bool textured) {
  // A full turn has 48 triangles and a half turn 24; at least one is drawn.
  const int segments = std::max(1, static_cast<int>(std::ceil(48 * fill)));
  // A plain fill points at the font atlas's white pixel, so only the vertex colour shows.
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  auto uv = [&](ImVec2 p) {
    return textured ? ImVec2((p.x - r.x) / std::max(r.width, 1e-3f), (p.y - r.y) / std::max(r.height, 1e-3f)) : white;
  };
  const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  // The space reserved must match what the loop writes: three vertices and three indices for each
  // triangle.
  dl->PrimReserve(segments * 3, segments * 3);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * fill * i / segments, a1 = 2 * kPi * fill * (i + 1) / segments;
    const ImVec2 p0 = EdgePoint(r, a0), p1 = EdgePoint(r, a1);
    // Read before the vertices are written, because each write moves the current index on.
    const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(centre, uv(centre), colour);
    dl->PrimWriteVtx(p0, uv(p0), colour);
    dl->PrimWriteVtx(p1, uv(p1), colour);
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
  }
}

bool HasTextBelow(const engine::GameObject& obj) { return obj.GetComponentInChildren<engine::Text>() != nullptr; }

}  // namespace

Rect CanvasView::ToWindow(const Rect& r, float scale) const {
  const Rect px = engine::ToScreen(r, scale);
  // On a screen 720 high, a scaled rectangle at y 100 and 50 high has its top at 570 in window
  // points.
  return {px.x, screen_.y - (px.y + px.height), px.width, px.height};
}

void CanvasView::Draw(engine::World& world, Vector2 screen) {
  screen_ = screen;
  dl_ = ImGui::GetBackgroundDrawList();
  // The touches of the next events land where this frame draws its widgets.
  engine::CollectTouchHits(world, screen, canvases_, hits_);
  for (const engine::Canvas* c : canvases_) DrawCanvas(*c, screen);
  DrawGuiPass();
  DrawOverlays(world, screen);
}

void CanvasView::DrawCanvas(const engine::Canvas& canvas, Vector2 screen) {
  const engine::CanvasSpace space = engine::CanvasSpaceOf(canvas, screen);
  DrawObject(canvas.gameObject(), space.rect, 1, true, space);
}

void CanvasView::DrawObject(const engine::GameObject& obj, const Rect& parent, float alpha, bool blocks,
                            const engine::CanvasSpace& space) {
  const bool isRoot = &obj == &space.canvas->gameObject();
  if (!isRoot && obj.GetComponent<engine::Canvas>()) return;  // a nested canvas draws on its own
  const auto* rt = obj.GetComponent<engine::RectTransform>();
  const Rect local = isRoot ? space.rect : rt ? rt->RectIn(parent) : parent;
  for (const auto& c : obj.components())
    if (auto* g = dynamic_cast<const engine::CanvasGroup*>(c.get()); g && g->enabled()) {
      alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      blocks = blocks && g->blocksTouches;
    }
  if (alpha <= 0.001f) return;

  const Rect r = ToWindow(local, space.scale);
  const float scale = space.scale;
  const auto* button = obj.GetComponent<engine::Button>();
  Color stateTint = Color::White();
  if (button && button->enabled()) {
    const bool usable = button->IsInteractable();
    const bool held = held_.get() == button;
    const bool over = pointerKnown_ && r.Contains(pointer_);
    stateTint = !usable              ? button->disabledColor
                : held && over       ? button->pressedColor
                : over && !down_     ? button->highlightedColor
                                     : button->normalColor;
  }

  for (const auto& comp : obj.components()) {
    engine::Component* c = comp.get();
    if (!c->enabled()) continue;
    if (auto* im = dynamic_cast<engine::Image*>(c)) {
      const ImU32 col = Col(Mul(im->color, stateTint), alpha);
      const float fill = im->fillAmount();
      const UiTexture* tex = im->sprite ? &textures_.Get(*im->sprite) : nullptr;
      const bool textured = tex && tex->id;
      Rect area = r;
      if (textured && im->preserveAspect && tex->width > 0 && tex->height > 0 && r.width > 0 && r.height > 0) {
        const float k = std::min(r.width / tex->width, r.height / tex->height);
        area = {r.x + (r.width - tex->width * k) * 0.5f, r.y + (r.height - tex->height * k) * 0.5f, tex->width * k,
                tex->height * k};
      }
      if (textured) dl_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex->id)));
      if (fill <= 0) {
      } else if (im->fillMethod == engine::FillMethod::Radial360 && fill < 1) {
        RadialFill(dl_, area, fill, col, textured);
      } else {
        Rect part = area;
        ImVec2 uv0(0, 0), uv1(1, 1);
        if (fill < 1 && im->fillMethod == engine::FillMethod::Horizontal) {
          part.width *= fill;
          uv1.x = fill;
        } else if (fill < 1) {
          part.y += part.height * (1 - fill);
          part.height *= fill;
          uv0.y = 1 - fill;
        }
        if (textured) dl_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex->id)), Min(part), Max(part), uv0, uv1, col);
        else dl_->AddRectFilled(Min(part), Max(part), col, std::min(im->cornerRadius * scale, part.height * 0.5f));
      }
      if (textured) dl_->PopTextureID();
    } else if (auto* t = dynamic_cast<engine::Text*>(c)) {
      const float px = t->fontSize * scale;
      ImFont* font = t->bold ? fonts_.Bold(px) : fonts_.Regular(px);
      DrawText(dl_, font, px, r, t->alignment, t->text, Col(t->color, alpha), true);
    } else if (auto* s = dynamic_cast<engine::Slider*>(c)) {
      const float round = r.height * 0.5f;
      dl_->AddRectFilled(Min(r), Max(r), Col(s->backgroundColor, alpha), round);
      const float v = s->normalizedValue();
      if (v > 0) dl_->AddRectFilled(Min(r), ImVec2(r.x + std::max(r.width * v, r.height), r.y + r.height), Col(s->fillColor, alpha), round);
    } else if (auto* j = dynamic_cast<engine::TouchJoystick*>(c)) {
      const float rad = std::min(r.width, r.height) * 0.5f;
      const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
      dl_->AddCircleFilled(centre, rad, Col({1, 1, 1, 0.10f}, alpha), 48);
      dl_->AddCircle(centre, rad, Col({1, 1, 1, 0.55f}, alpha), 48, std::max(2.0f, rad * 0.04f));
      const float knob = rad * 0.42f;
      const Vector2 v = j->value();
      const ImVec2 at(centre.x + v.x * (rad - knob), centre.y - v.y * (rad - knob));
      dl_->AddCircleFilled(at, knob, Col({1, 1, 1, 0.45f}, alpha), 32);
    } else if (auto* tb = dynamic_cast<engine::TouchButton*>(c)) {
      const float rad = std::min(r.width, r.height) * 0.5f;
      const ImVec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
      const bool usable = engine::CanvasGroup::AllowsInteraction(obj);
      dl_->AddCircleFilled(centre, rad, Col({1, 1, 1, tb->pressed() ? 0.42f : 0.16f}, alpha * (usable ? 1 : 0.5f)), 40);
      dl_->AddCircle(centre, rad, Col({1, 1, 1, 0.6f}, alpha * (usable ? 1 : 0.5f)), 40, std::max(2.0f, rad * 0.05f));
      if (!HasTextBelow(obj)) {
        const float px = rad * 0.42f;
        DrawText(dl_, fonts_.Bold(px), px, r, engine::TextAnchor::MiddleCenter, tb->control, Col(Color::White(), alpha), false);
      }
    } else if (c == button) {
      if (!obj.GetComponent<engine::Image>()) {
        // A button without an image of its own gets the game's plain button look.
        const float round = std::min(r.height * 0.25f, 18 * scale);
        dl_->AddRectFilled(Min(r), Max(r), Col(Mul({0.10f, 0.12f, 0.16f, 0.88f}, stateTint), alpha), round);
        dl_->AddRect(Min(r), Max(r), Col(Mul({0.98f, 0.72f, 0.16f, 0.9f}, stateTint), alpha), round, 0, std::max(1.5f, 3 * scale));
      }
    }
  }

  for (const engine::Transform* child : obj.transform().children()) {
    const engine::GameObject& co = child->gameObject();
    if (co.activeSelf()) DrawObject(co, local, alpha, blocks, space);
  }
}

void CanvasView::DrawGuiPass() {
  const auto& cmds = engine::GuiPass::commands();
  if (cmds.empty()) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const auto& skin = engine::GUI::skin();
  const std::string_view face = skin.font ? std::string_view(skin.font->name) : std::string_view();
  // These rectangles are already in window points and need no flip.
  for (const engine::GuiCommand& c : cmds) {
    const Rect& r = c.rect;
    const float round = std::min(6.0f, r.height * 0.25f);
    const std::string_view text = engine::GuiPass::TextOf(c);
    const ImFont* font = fonts_.Get(face, static_cast<float>(c.fontSize));
    const ImU32 textColour = Col(Mul(c.textColor, c.tint));
    switch (c.control) {
      case engine::GuiControl::Box:
        dl->AddRectFilled(Min(r), Max(r), Col(Mul({0.06f, 0.07f, 0.09f, 0.82f}, c.tint)), round);
        DrawText(dl, font, static_cast<float>(c.fontSize), Rect(r.x, r.y + 4, r.width, c.fontSize * 1.4f),
                 engine::TextAnchor::UpperCenter, text, textColour, false);
        break;
      case engine::GuiControl::Label:
        DrawText(dl, font, static_cast<float>(c.fontSize), r, c.alignment, text, textColour, true);
        break;
      case engine::GuiControl::Button:
      case engine::GuiControl::Toggle: {
        const Color bg = c.active ? Color{0.10f, 0.11f, 0.14f, 0.95f}
                         : c.hover ? Color{0.28f, 0.31f, 0.38f, 0.95f}
                                   : Color{0.18f, 0.20f, 0.25f, 0.92f};
        dl->AddRectFilled(Min(r), Max(r), Col(Mul(bg, c.tint)), round);
        dl->AddRect(Min(r), Max(r), Col(Mul({1, 1, 1, 0.25f}, c.tint)), round);
        Rect label = r;
        if (c.control == engine::GuiControl::Toggle) {
          // The box is half as high as the row, up to 22: a row of 40 gets a box of 20, which ends
          // at 28, and the label's area starts at 32.
          const float box = std::min(r.height * 0.5f, 22.0f);
          const ImVec2 b0(r.x + 8, r.y + (r.height - box) * 0.5f), b1(b0.x + box, b0.y + box);
          dl->AddRect(b0, b1, textColour, 3, 0, 2);
          if (c.on) dl->AddRectFilled(ImVec2(b0.x + 4, b0.y + 4), ImVec2(b1.x - 4, b1.y - 4), textColour, 2);
          label.x += box + 12;
          label.width -= box + 12;
        }
        DrawText(dl, font, static_cast<float>(c.fontSize), label, c.alignment, text, textColour, false);
        break;
      }
    }
  }
}

void CanvasView::DrawOverlays(engine::World& world, Vector2 screen) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const Rect full(0, 0, screen.x, screen.y);
  if (auto* ads = world.FindObjectOfType<engine::AdService>(true)) {
    // The ad service has no real ads on the desktop: show where they would be.
    const float px = std::max(14.0f, screen.y * 0.03f);
    if (ads->bannersShowing() > 0) {
      const Rect banner(screen.x * 0.3f, 0, screen.x * 0.4f, px * 2);
      dl->AddRectFilled(Min(banner), Max(banner), IM_COL32(245, 245, 245, 230));
      DrawText(dl, fonts_.Regular(px), px, banner, engine::TextAnchor::MiddleCenter, "Banner ad", IM_COL32(60, 60, 60, 255), false);
    }
    if (ads->interstitialShowing() || ads->rewardedVideoPlaying()) {
      dl->AddRectFilled(Min(full), Max(full), IM_COL32(20, 20, 24, 240));
      DrawText(dl, fonts_.Bold(px * 2), px * 2, full, engine::TextAnchor::MiddleCenter,
               ads->interstitialShowing() ? "Advertisement" : "Rewarded video", IM_COL32(235, 235, 235, 255), false);
    }
  }
  // Drawn after the ads, so a fade covers them as well.
  if (auto* fader = world.FindObjectOfType<engine::ScreenFader>(true)) {
    const float a = fader->alpha();
    const Color c = fader->fadeColor;
    if (a > 0) dl->AddRectFilled(Min(full), Max(full), Col({c.r, c.g, c.b, a}));
  }
}

const engine::TouchHit* CanvasView::HitAt(Vector2 at) const {
  return engine::TopTouchHit(hits_, {at.x, screen_.y - at.y});
}

bool CanvasView::PointerDown(Vector2 at) {
  if (locked_) return false;
  pointer_ = at;
  pointerKnown_ = true;
  down_ = true;
  pressAt_ = at;
  held_.reset();
  heldKind_ = engine::TouchHitKind::Shield;
  captured_ = engine::GuiPass::pointerOverControl();
  if (captured_) return true;
  const engine::TouchHit* hit = HitAt(at);
  if (!hit) return false;
  captured_ = true;
  held_ = hit->widget;
  heldKind_ = hit->kind;
  heldRect_ = hit->rect;
  if (hit->kind == engine::TouchHitKind::TouchButton) static_cast<engine::TouchButton*>(held_.get())->PointerDown();
  if (hit->kind == engine::TouchHitKind::Joystick)
    static_cast<engine::TouchJoystick*>(held_.get())->PointerDown({at.x, screen_.y - at.y});
  return true;
}

bool CanvasView::PointerMove(Vector2 at) {
  if (locked_ && !down_) return false;
  pointer_ = at;
  pointerKnown_ = true;
  if (!down_) return false;
  if (heldKind_ == engine::TouchHitKind::Joystick)
    if (auto* j = static_cast<engine::TouchJoystick*>(held_.get())) j->Drag({at.x, screen_.y - at.y});
  return captured_;
}

bool CanvasView::PointerUp(Vector2 at) {
  if (locked_ && !down_) return false;
  pointer_ = at;
  down_ = false;
  released_ = true;
  const bool took = captured_;
  if (engine::Component* w = held_.get()) {
    switch (heldKind_) {
      case engine::TouchHitKind::Button:
        if (heldRect_.Contains({at.x, screen_.y - at.y})) static_cast<engine::Button*>(w)->Click();
        break;
      case engine::TouchHitKind::TouchButton: static_cast<engine::TouchButton*>(w)->PointerUp(); break;
      case engine::TouchHitKind::Joystick: static_cast<engine::TouchJoystick*>(w)->PointerUp(); break;
      case engine::TouchHitKind::Shield: break;
    }
  }
  held_.reset();
  captured_ = false;
  return took;
}

engine::GuiPointer CanvasView::TakeGuiPointer() {
  engine::GuiPointer p{pointerKnown_, pointer_, down_, pressAt_, released_};
  // The release stays noted until it is read here, so a quick press and release between two reads
  // is not lost.
  released_ = false;
  return p;
}

}  // namespace app
