// Cost of screen layout and of the immediate-mode GUI pass.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_scaler.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"

using namespace engine;

// The screen rectangle of each of N widgets, in panels four deep.
static void BM_ScreenRectsOfWidgets(benchmark::State& state) {
  Log::SetEcho(false);
  World w;
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  std::vector<GameObject*> leaves;
  for (int i = 0; i < state.range(0); ++i) {
    // Each widget starts again from the canvas, so N widgets make N separate chains of four
    // objects, 4N in all.
    Transform* parent = &canvas->transform();
    for (int depth = 0; depth < 4; ++depth) {
      GameObject* o = w.CreateObject("W", parent);
      auto* r = o->AddComponent<RectTransform>();
      // The anchors span 0.8 of the parent's width and 0.6 of its height. Four levels down that
      // leaves about 0.41 and 0.13 of the canvas.
      r->anchorMin = {0.1f, 0.2f};
      r->anchorMax = {0.9f, 0.8f};
      r->anchoredPosition = {float(i % 7), float(depth)};
      parent = &o->transform();
    }
    // After the inner loop parent is the deepest panel, the only one of its chain that gets
    // measured.
    leaves.push_back(&parent->gameObject());
  }
  for (auto _ : state)
    for (GameObject* o : leaves) benchmark::DoNotOptimize(ScreenRectOf(*o, {1280, 720}));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScreenRectsOfWidgets)->Arg(100)->Arg(1000);

// A GUI pass laying out a kit-menu-sized screen: a box, a title and N buttons.
static void BM_GuiPass(benchmark::State& state) {
  GuiPass::Reset();
  // Built before the loop, so that making the strings isn't timed.
  std::vector<std::string> labels;
  for (int i = 0; i < state.range(0); ++i) labels.push_back("Button " + std::to_string(i));
  int clicks = 0;
  for (auto _ : state) {
    GuiPass::Begin({true, {400, 300}, false, {400, 300}, true});
    GUI::Box(Rect(100, 100, 600, 500), "Menu");
    // Rows are 40 apart. With 10 buttons the last one ends at 120 + 360 + 36 = 516, within the
    // box's bottom edge at 600; with 100 the last starts at 4080.
    for (int i = 0; i < state.range(0); ++i) clicks += GUI::Button(Rect(110, 120 + 40 * i, 280, 36), labels[i]);
    GuiPass::End();
  }
  // Gives the click count a use, so that the compiler can't discard it.
  benchmark::DoNotOptimize(clicks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GuiPass)->Arg(10)->Arg(100);
