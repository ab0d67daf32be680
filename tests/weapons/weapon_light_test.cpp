// The weapon's own light and the tint of its model in shadow.
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "weapons/firing_fixture.h"

namespace {

// Gives the weapon of the firing range a model to tint and puts a sun 50 units above the origin,
// so a test can shade the weapon with a box between the two.
class WeaponLook : public zorn_test::FiringRange {
 protected:
  void SetUp() override {
    FiringRange::SetUp();
    engine::GameObject* mesh = w.CreateObject("Mesh");
    mesh->transform().SetParent(&weapon->transform(), false);
    model = mesh->AddComponent<engine::MeshRenderer>();
    weapon->weaponMesh = mesh;
    sun = w.CreateObject("Sun");
    sun->transform().SetPosition({0, 50, 0});
    // The sun and the shadow tint come from the inventory.
    inventory->sunLightObj = &sun->transform();
    inventory->shadeColor = {0.4f, 0.4f, 0.45f, 1};
    weapon->shadeWeapon = true;
  }
  engine::MeshRenderer* model = nullptr;
  engine::GameObject* sun = nullptr;
};

TEST_F(WeaponLook, TheModelDarkensInShadowAndBrightensInTheSun) {
  Settle();
  EXPECT_FALSE(weapon->shaded);
  EXPECT_FLOAT_EQ(model->material.GetColor("_Color").r, 1);
  // At height 6 the roof lies between the weapon and the sun, and cuts off its light.
  engine::GameObject* roof = Box("Roof", {0, 6, 0}, {10, 0.5f, 10}, 0);
  Play(2.0f);
  EXPECT_TRUE(weapon->shaded);
  EXPECT_NEAR(model->material.GetColor("_Color").r, 0.4f, 0.02f);
  // Blue ends at 0.45 and red at 0.4, so the model takes the shade colour channel by channel and
  // is not just dimmed evenly.
  EXPECT_NEAR(model->material.GetColor("_Color").b, 0.45f, 0.02f);
  w.Destroy(roof);
  Play(2.0f);
  EXPECT_FALSE(weapon->shaded);
  EXPECT_NEAR(model->material.GetColor("_Color").r, 1, 0.02f);
}

TEST_F(WeaponLook, TheLightKeyTogglesConeSpotAndPoint) {
  weapon->useLight = true;
  engine::GameObject* lamp = w.CreateObject("Lamp");
  lamp->transform().SetParent(&weapon->transform(), false);
  auto* spot = lamp->AddComponent<engine::Light>();
  spot->lightType = engine::LightType::Spot;
  auto* pointLight = w.CreateObject("Glow")->AddComponent<engine::Light>();
  pointLight->lightType = engine::LightType::Point;
  weapon->spot = spot;
  weapon->point = pointLight;
  Settle();
  // The first tap must switch the flag and both lights on, the second must switch them off again.
  // The loop therefore ends with the spot disabled, and its position is checked in that state.
  for (bool on : {true, false}) {
    Tap("Toggle Flashlight");
    EXPECT_EQ(weapon->lightOn, on);
    EXPECT_EQ(spot->enabled(), on);
    EXPECT_EQ(pointLight->enabled(), on);
  }
  // The spot follows the view.
  EXPECT_NEAR(glm::distance(spot->transform().position(), w.FindWithTag("MainCamera")->transform().position()), 0,
              1e-4f);
}

}  // namespace
