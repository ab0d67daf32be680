// The weapons in hand in a real window: at the hip each keeps clear of the
// middle of the screen, and with the sights raised the pixels round the
// crosshair show the scene, not the weapon. Each pose is
// photographed twice at the same moment of the same run, once with the
// weapon's model and once from a copy of the assets whose weapon has none;
// where the two pictures differ the weapon is drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "support/trace.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

Frame Load(const std::string& file) {
  Frame p;
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 3);
  if (data) p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
  stbi_image_free(data);
  return p;
}

// The assets as shipped, but one weapon's model (every part under its "Mesh"
// object but the muzzle and the shell port) taken out of its template.
std::string AssetsWithoutTheModelOf(const std::string& weapon, const std::string& dir) {
  const std::string file = weapon + ".json";
  const fs::path shipped = fs::path(ZORN_SOURCE_DIR) / "assets";
  fs::create_directories(fs::path(dir) / "templates");
  for (const auto& e : fs::directory_iterator(shipped))
    if (e.path().filename() != "templates") fs::create_directory_symlink(e.path(), fs::path(dir) / e.path().filename());
  for (const auto& e : fs::directory_iterator(shipped / "templates"))
    if (e.path().filename() != file) fs::create_symlink(e.path(), fs::path(dir) / "templates" / e.path().filename());
  nlohmann::json gun = nlohmann::json::parse(std::ifstream(shipped / "templates" / file));
  for (auto& child : gun["children"])
    if (child["name"] == "Mesh")
      for (auto& part : child["children"])
        if (part["name"] != "Muzzle" && part["name"] != "Shell Eject") part["components"] = nlohmann::json::array();
  std::ofstream(fs::path(dir) / "templates" / file) << gun.dump(2);
  return dir;
}

struct PoseCase {
  const char* name;
  const char* weapon;  // its template
  int slot;            // 1 is the one in hand from the start
  bool sights;
  int halfWidth, halfHeight;  // of the box round the crosshair that must show the scene
  int allowed;                // weapon pixels in it: the front sight's slim post
};

class WeaponView : public ::testing::TestWithParam<PoseCase> {};

TEST_P(WeaponView, TheWeaponLeavesTheCrosshairToTheScene) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display: run it under xvfb-run";
  const PoseCase& c = GetParam();
  const std::string base = testsupport::UniqueTempPath(std::string("weapon-view-") + c.name);
  fs::create_directories(fs::path(base).parent_path());
  const std::string script = base + ".txt";
  {
    // Every weapon owned; one picked once the start's switch is over; the sights raised.
    std::ofstream run(script);
    run << "at 0.2 send \"Players/Player 1/Camera Object/Weapon Rig\" GiveAllWeaponsAndAmmo\n";
    if (c.slot != 1) run << "at 2.2 press \"Select Weapon " << c.slot << "\"\nat 2.3 release \"Select Weapon " << c.slot << "\"\n";
    if (c.sights) run << "at 3.6 press Zoom\n";
  }
  const std::string bare = AssetsWithoutTheModelOf(c.weapon, base + "-assets");

  Frame pictures[2];
  for (int i = 0; i < 2; ++i) {
    app::RunOptions o;
    o.scene = "GamePlay";
    o.level = 2;
    o.assetsDir = i == 0 ? std::string(ZORN_SOURCE_DIR) + "/assets" : bare;
    o.dataDir = base + "-data" + std::to_string(i);
    o.script = script;
    o.screenshot = base + std::to_string(i) + ".png";
    o.screenshotAt = 5;
    ASSERT_EQ(app::RunWindowed(o), app::kExitOk);
    pictures[i] = Load(o.screenshot);
    ASSERT_FALSE(pictures[i].rgb.empty()) << o.screenshot;
  }
  const Frame& with = pictures[0];
  const Frame& without = pictures[1];
  ASSERT_EQ(with.w, without.w);
  ASSERT_EQ(with.h, without.h);
  int nearCrosshair = 0, weaponPixels = 0;
  for (int y = 0; y < with.h; ++y)
    for (int x = 0; x < with.w; ++x) {
      const size_t at = (static_cast<size_t>(y) * with.w + x) * 3;
      const int d = std::abs(with.rgb[at] - without.rgb[at]) + std::abs(with.rgb[at + 1] - without.rgb[at + 1]) +
                    std::abs(with.rgb[at + 2] - without.rgb[at + 2]);
      if (d <= 24) continue;
      ++weaponPixels;
      nearCrosshair += std::abs(x - with.w / 2) <= c.halfWidth && std::abs(y - with.h / 2) <= c.halfHeight;
    }
  EXPECT_GT(weaponPixels, 2000) << "the weapon is drawn at all";
  EXPECT_LE(nearCrosshair, c.allowed) << "weapon pixels within " << c.halfWidth << " x " << c.halfHeight
                              << " px of the crosshair";
  fs::remove_all(bare);
  for (int i = 0; i < 2; ++i) {
    fs::remove(base + std::to_string(i) + ".png");
    fs::remove_all(base + "-data" + std::to_string(i));
  }
  fs::remove(script);
}

// At the hip the middle fifth of the screen each way stays clear; with the
// sights up only the front post's tip may come up to just under the
// crosshair: a soldier 30 m off (about 37 px tall) stays in view.
constexpr PoseCase Hip(const char* name, const char* weapon, int slot) { return {name, weapon, slot, false, 128, 72, 0}; }
constexpr PoseCase Sights(const char* name, const char* weapon, int slot) { return {name, weapon, slot, true, 40, 24, 120}; }

INSTANTIATE_TEST_SUITE_P(Window, WeaponView,
                         ::testing::Values(Hip("Hip", "Pistol", 1), Hip("SMGHip", "SMG", 2),
                                           Hip("AssaultRifleHip", "AssaultRifle", 3), Hip("ShotgunHip", "Shotgun", 4),
                                           Hip("SniperRifleHip", "SniperRifle", 5), Hip("BowHip", "Bow", 6),
                                           Hip("GrenadeHip", "Grenade", 7), Sights("PistolSights", "Pistol", 1),
                                           Sights("SMGSights", "SMG", 2), Sights("AssaultRifleSights", "AssaultRifle", 3),
                                           Sights("ShotgunSights", "Shotgun", 4),
                                           Sights("SniperRifleSights", "SniperRifle", 5), Sights("BowSights", "Bow", 6),
                                           Sights("GrenadeSights", "Grenade", 7)),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
