/*
 * Checks the UI widgets from three sides: buttons clicked under nested canvas groups, values set
 * from code, and fields read from a scene file. A click first has to pass the button's own state
 * and that of its enclosing groups; only then does onClick run its scene calls, followed by its
 * listeners. Fill amounts and slider values are held to their range by the setters, and the scene
 * test shows the fill amount is held to it on loading too. Each test builds its own World, so no
 * objects carry over between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/engine_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/canvas_group.h"
#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/text.h"
#include "support/temp_assets.h"

using namespace engine;

namespace {

// Canvas (group A) / Panel (group B) / Button, with the groups set per case.
struct GroupCase {
  // Rows fill these fields by position, so their order matters: three settings for the outer
  // group, two for the inner, two for the button, then the outcome. The inner group has no enabled
  // setting and stays on throughout.
  const char* what;
  bool outerInteractable, outerBlocks, outerEnabled;
  bool innerInteractable, innerBlocks;
  bool buttonInteractable, buttonActive;
  // One expected value serves three checks: what IsInteractable() says, what Click() returns, and
  // whether the listener ran.
  bool clicked;
};

class ButtonGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ButtonGroups, ClickIsTakenOnlyWhenEveryEnclosingGroupAllowsIt) {
  const GroupCase& c = GetParam();
  World w;
  GameObject* canvas = w.CreateObject("Canvas");
  auto* outer = canvas->AddComponent<CanvasGroup>();
  GameObject* panel = w.CreateObject("Panel", &canvas->transform());
  auto* inner = panel->AddComponent<CanvasGroup>();
  GameObject* bo = w.CreateObject("Button", &panel->transform());
  auto* button = bo->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  outer->interactable = c.outerInteractable;
  outer->blocksTouches = c.outerBlocks;
  outer->SetEnabled(c.outerEnabled);
  inner->interactable = c.innerInteractable;
  inner->blocksTouches = c.innerBlocks;
  button->interactable = c.buttonInteractable;
  bo->SetActive(c.buttonActive);

  // The question covers more than the button's own flag: a group that is not interactable, a group
  // that lets touches through, or an inactive object also makes it false.
  EXPECT_EQ(button->IsInteractable(), c.clicked) << c.what;
  EXPECT_EQ(button->Click(), c.clicked) << c.what;
  EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.what;
}

// Each refusing row changes a single setting from "all open", so a failure points at one rule. The
// disabled group row closes both outer flags as well, proving that they are ignored while the
// group is off.
INSTANTIATE_TEST_SUITE_P(
    Widgets, ButtonGroups,
    ::testing::Values(GroupCase{"all open", true, true, true, true, true, true, true, true},
                      GroupCase{"outer group not interactable", false, true, true, true, true, true, true, false},
                      GroupCase{"inner group not interactable", true, true, true, false, true, true, true, false},
                      GroupCase{"outer group lets touches through", true, false, true, true, true, true, true, false},
                      GroupCase{"disabled outer group has no say", false, false, false, true, true, true, true, true},
                      GroupCase{"button not interactable", true, true, true, true, true, false, true, false},
                      GroupCase{"button object inactive", true, true, true, true, true, true, false, false}));

// Gives scene calls something to reach: Reflect publishes Hit under its name, and each call
// appends its argument to the test's list.
struct Recorder : Component {
  static constexpr const char* kTypeName = "WidgetsTestRecorder";
  static void Reflect(TypeBuilder<Recorder>& t) { t.message("Hit", &Recorder::Hit); }
  // Borrowed from the test, which must set it before the first click because Hit uses it without a
  // null check.
  std::vector<int>* order = nullptr;
  void Hit(int v) { order->push_back(v); }
};

TEST(Widgets, ClickRunsSceneCallsThenListenersInOrder) {
  World w;
  std::vector<int> order;
  GameObject* target = w.CreateObject("Target");
  target->AddComponent<Recorder>()->order = &order;
  auto* button = w.CreateObject("Button")->AddComponent<Button>();
  button->onClick.calls.push_back({Ref<GameObject>(target), "Hit", MessageArg(1)});
  button->onClick.AddListener([&] { order.push_back(2); });
  // The returned id is what RemoveListener needs. Taking out a listener from the middle shows that
  // the ones around it keep their order, giving 1, 2, 4.
  const int third = button->onClick.AddListener([&] { order.push_back(3); });
  button->onClick.AddListener([&] { order.push_back(4); });
  button->onClick.RemoveListener(third);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
}

TEST(Widgets, FillAmountAndSliderValueStayInRange) {
  World w;
  GameObject* o = w.CreateObject("Bars");
  auto* image = o->AddComponent<Image>();
  auto* slider = o->AddComponent<Slider>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  for (auto [in, out] : std::vector<std::pair<float, float>>{{0.25f, 0.25f}, {-0.005f, 0}, {1.5f, 1}}) {
    image->SetFillAmount(in);
    EXPECT_FLOAT_EQ(image->fillAmount(), out) << in;
  }
  // Draining a bar by small steps reaches exactly 0.
  image->SetFillAmount(0.012f);
  // The steps go 0.012, 0.007, 0.002 and then -0.003, which is held at 0. That is why the check
  // after the loop can ask for exact equality.
  for (int i = 0; i < 3; ++i) image->SetFillAmount(image->fillAmount() - 0.005f);
  EXPECT_EQ(image->fillAmount(), 0.0f);

  // The bounds are set first because SetValue limits against them: 12 becomes 10, and 2.5 of 10
  // normalizes to 0.25.
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->SetValue(12);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  slider->SetValue(2.5f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
}

TEST(Widgets, SceneFileSetsEveryWidgetField) {
  testsupport::TempAssets assets;
  // An empty file is enough here, since the test looks only at whether the sprite is found and at
  // its name.
  assets.Write("sprites/Skull.png", "");
  // The icon's fillAmount of 4 is out of range on purpose, to show that loading limits it to 1
  // just as the setter does.
  assets.Write("scenes/WidgetFields.json", R"({"objects": [
    {"name": "HUD", "components": [
      {"type": "Canvas", "sortingOrder": 3},
      {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksTouches": false}],
     "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "01:29", "color": [1, 0, 0]}]},
      {"name": "Icon", "components": [{"type": "Image", "sprite": "sprites/Skull", "fillAmount": 4, "color": [1, 1, 1, 0.25]}]},
      {"name": "Bar", "components": [{"type": "Slider", "value": 0.9}]},
      {"name": "Go", "components": [{"type": "Button", "interactable": false}]}]}]})");
  // Comes before the load so that the component type names in the scene file can be resolved.
  RegisterEngineTypes();
  World w;
  ASSERT_TRUE(engine::SceneManager::Of(w).LoadSceneNow("WidgetFields"));
  GameObject* hud = w.FindByPath("HUD");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->GetComponent<Canvas>()->sortingOrder, 3);
  auto* group = hud->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksTouches);
  auto* label = w.FindByPath("HUD/Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "01:29");
  EXPECT_EQ(label->color, Color::Red());
  auto* icon = w.FindByPath("HUD/Icon")->GetComponent<Image>();
  ASSERT_TRUE(icon->sprite);
  EXPECT_EQ(icon->sprite->name, "Skull");
  EXPECT_FLOAT_EQ(icon->fillAmount(), 1);
  EXPECT_FLOAT_EQ(icon->color.a, 0.25f);
  // The result is the 0.5 of the HUD's group alone. The icon's own colour alpha of 0.25 is not
  // multiplied in, which would give 0.125.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon->gameObject()), 0.5f);
  EXPECT_FLOAT_EQ(w.FindByPath("HUD/Bar")->GetComponent<Slider>()->value(), 0.9f);
  EXPECT_FALSE(w.FindByPath("HUD/Go")->GetComponent<Button>()->interactable);
}

}  // namespace
