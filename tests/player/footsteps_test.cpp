// Footsteps on the movement course: on the terrain patch the texture layer
// under the player picks the list, elsewhere the ground's tag does; read
// from the footstep and sound lines of the run trace.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "player/course_fixture.h"
#include "player/footsteps.h"

using game::Footsteps;

namespace {

// Walks the player over the course by run script and judges the steps afterwards from the trace. A
// test first changes the component or the ground, then makes its single scripted Play call,
// usually with text from Walk, and then reads the footstep lines for surface, layer and volume and
// the sound lines for the clip. The two kinds of line pair up by position, so a test that uses one
// index for both first checks that their counts agree.
class FootstepsCourse : public zorn_test::WalkerCourse {
 protected:
  void SetUp() override {
    WalkerCourse::SetUp();
    steps = w.Find("Players/PlayerRig/Camera Object")->GetComponent<Footsteps>();
    ASSERT_TRUE(steps);
  }
  // Places the player, waits half a second, holds the stick forward for the given time and lets
  // go. With 2 seconds the release comes at 2.5, so a Play of 3 seconds includes the stop; with 8
  // seconds and a Play of 8.5 the player walks to the very end.
  static std::string Walk(const std::string& start, float seconds) {
    return "at 0 send Course StartAt \"" + start + "\"\nat 0.5 axis \"Joystick Move Y\" 1\nat " +
           std::to_string(0.5f + seconds) + " axis \"Joystick Move Y\" 0\n";
  }
  // The step clips played, in order.
  std::vector<std::string> StepClips() const {
    std::vector<std::string> out;
    for (const auto& s : Lines("sound"))
      if (s["object"] == "Players/PlayerRig/Camera Object") out.push_back(s["clip"]);
    return out;
  }
  // Compares by name because the trace holds text, and passes over null entries in the list.
  static bool InList(const Footsteps::Clips& list, const std::string& clip) {
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c && c->name == clip; });
  }
  Footsteps* steps = nullptr;
};

// One painted area and what its steps must trace. The member pointers let one test body read the
// list and volume from the live component, so the expected volume follows whatever the scene sets.
struct AreaCase {
  const char* name;
  const char* start;
  int Footsteps::*unset;  // an index cleared before the walk, or none
  const char* surface;
  int layer;
  Footsteps::Clips Footsteps::*list;
  float Footsteps::*volume;
};

class TerrainAreas : public FootstepsCourse, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(TerrainAreas, EachPaintedAreaSoundsItsOwnListAtItsVolume) {
  const AreaCase& c = GetParam();
  // Cleared before the walk so that each step sees it. In the UnsetIndex case the trace still
  // reports layer 3, but with no index equal to 3 the surface becomes Default.
  if (c.unset) steps->*c.unset = -1;
  Play(Walk(c.start, 2.0f), 3.0f);
  EXPECT_TRUE(steps->onTerrain);
  const auto lines = Lines("footstep");
  ASSERT_GE(lines.size(), 3u) << "a step every 0.45 s";
  for (const auto& l : lines) {
    EXPECT_EQ(l["surface"], c.surface);
    EXPECT_EQ(l["layer"].get<int>(), c.layer);
    EXPECT_FLOAT_EQ(l["volume"].get<float>(), steps->*c.volume);
  }
  const auto clips = StepClips();
  // One sound for each footstep line: a step that stayed silent or played twice would fail here.
  ASSERT_EQ(clips.size(), lines.size());
  for (const std::string& clip : clips) EXPECT_TRUE(InList(steps->*c.list, clip)) << clip;
}

INSTANTIATE_TEST_SUITE_P(
    Footsteps, TerrainAreas,
    ::testing::Values(
        AreaCase{"Grass", "Terrain Grass", nullptr, "Grass", 0, &Footsteps::grassSteps, &Footsteps::grassStepVol},
        AreaCase{"Dirt", "Terrain Dirt", nullptr, "Dirt", 1, &Footsteps::dirtSteps, &Footsteps::dirtStepVol},
        AreaCase{"Gravel", "Terrain Gravel", nullptr, "Gravel", 2, &Footsteps::gravelSteps,
                 &Footsteps::gravelStepVol},
        AreaCase{"Sand", "Terrain Sand", nullptr, "Sand", 3, &Footsteps::sandSteps, &Footsteps::sandStepVol},
        // A layer no index names sounds the default list.
        AreaCase{"UnsetIndex", "Terrain Sand", &Footsteps::sandTerrainIndex, "Default", 3, &Footsteps::defaultSteps,
                 &Footsteps::defaultStepVol}),
    [](const auto& info) { return std::string(info.param.name); });

struct TagCase {
  const char* name;
  const char* tag;  // given to the course's ground
  const char* surface;
  Footsteps::Clips Footsteps::*list;
};

class GroundTags : public FootstepsCourse, public ::testing::WithParamInterface<TagCase> {};

TEST_P(GroundTags, OffThePatchTheGroundsTagPicksTheList) {
  const TagCase& c = GetParam();
  // The tag is changed before the first frame, so the whole walk is on ground of one kind.
  w.Find("Ground")->tag = c.tag;
  Play(Walk("Field Centre", 2.0f), 3.0f);
  EXPECT_FALSE(steps->onTerrain);
  const auto lines = Lines("footstep");
  ASSERT_GE(lines.size(), 3u);
  for (const auto& l : lines) {
    EXPECT_EQ(l["surface"], c.surface);
    // Off the terrain there is no texture layer, which the trace shows as -1.
    EXPECT_EQ(l["layer"].get<int>(), -1);
  }
  for (const std::string& clip : StepClips()) EXPECT_TRUE(InList(steps->*c.list, clip)) << clip;
}

INSTANTIATE_TEST_SUITE_P(Footsteps, GroundTags,
                         ::testing::Values(TagCase{"Dirt", "Dirt", "Dirt", &Footsteps::dirtSteps},
                                           TagCase{"Sand", "Sand", "Sand", &Footsteps::sandSteps},
                                           TagCase{"Gravel", "Gravel", "Gravel", &Footsteps::gravelSteps},
                                           TagCase{"Grass", "Grass", "Grass", &Footsteps::grassSteps},
                                           TagCase{"Untagged", "", "Default", &Footsteps::defaultSteps}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FootstepsCourse, WalkingOntoThePatchSwitchesListsAndAnEmptyListKeepsThePreviousClip) {
  // Emptied before the walk, so the steps on the gravel have no clip of their own to play.
  steps->gravelSteps.clear();
  // East from the course's ground over the grass into the gravel.
  Play(Walk("Terrain Approach", 8.0f), 8.5f);
  const auto lines = Lines("footstep");
  const auto clips = StepClips();
  ASSERT_EQ(clips.size(), lines.size());
  std::vector<std::string> order;
  for (const auto& l : lines) {
    const std::string surface = l["surface"].get<std::string>() + " " + std::to_string(l["layer"].get<int>());
    // Runs of equal steps shrink to one entry, so the check is on the order of surfaces and not on
    // how many steps fell on each. A return to an earlier surface would add an entry and fail.
    if (order.empty() || order.back() != surface) order.push_back(surface);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Dirt -1", "Grass 0", "Gravel 2"}));
  // On the gravel, with nothing in its list, the last grass step sounds again at its volume.
  size_t gravel = 0;
  while (gravel < lines.size() && lines[gravel]["surface"] != "Gravel") ++gravel;
  // The index must be above 0 because the clip before the first gravel step is read below. If no
  // step was on gravel the search ends at the size of the list and the next check fails.
  ASSERT_GT(gravel, 0u);
  ASSERT_LT(gravel + 1, lines.size()) << "more than one step on the gravel";
  EXPECT_TRUE(InList(steps->grassSteps, clips[gravel - 1]));
  for (size_t i = gravel; i < lines.size(); ++i) {
    EXPECT_EQ(clips[i], clips[gravel - 1]) << i;
    EXPECT_FLOAT_EQ(lines[i]["volume"].get<float>(), steps->grassStepVol) << i;
  }
}

TEST_F(FootstepsCourse, UnderTheWaterStepsSoundAtHalfTheWaterVolume) {
  Play("at 0 send Course StartAt \"Pool Bottom\"\nat 0.5 axis \"Joystick Move X\" 1\n", 1.2f);
  // The volume check means something only with the player's head under water, so that state is
  // required first.
  ASSERT_TRUE(walker->holdingBreath);
  const auto lines = Lines("footstep");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["surface"], "Water");
  EXPECT_FLOAT_EQ(lines.front()["volume"].get<float>(), steps->waterSoundVol * 0.5f);
  ASSERT_FALSE(StepClips().empty());
  EXPECT_TRUE(InList(steps->waterSounds, StepClips().front()));
}

TEST_F(FootstepsCourse, OnTheTerrainButWithTheBodyPastItsRimTheStepIsDefault) {
  // The probe under the feet can still touch the terrain while the body's
  // middle is just past the rim, where no layer covers it; unset indices
  // are -1 too and must not match.
  ASSERT_EQ(steps->dirtTerrainIndex2, -1);
  Play(Walk("Terrain Approach", 1.0f), 1.2f);
  EXPECT_LT(Pos().x, 60.0f) << "off the patch";
  // Set by hand, and the step is called directly between frames, so no frame can update the flag
  // before the step uses it. The step under test is therefore the last footstep line.
  steps->onTerrain = true;
  steps->FootstepSfx();
  const auto lines = Lines("footstep");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["surface"], "Default");
  EXPECT_EQ(lines.back()["layer"].get<int>(), -1);
}

}  // namespace
