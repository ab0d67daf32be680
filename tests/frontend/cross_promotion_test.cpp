// The cross-promotion panel: reading the game list once, the rotation and
// its timing, the two styles, pressing, and lists that are damaged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "frontend/build_settings.h"
#include "frontend/zorn_cross_promotion.h"
#include "frontend_test.h"
#include "support/log_text.h"
#include "support/run_trace_file.h"
#include "support/temp_assets.h"
#include "support/trace.h"
#include "support/trace_reader.h"

using engine::GameObject;
using game::Promo;
using game::Zorn_CrossPromotion;

namespace {

// The declaration and the comment stand before the root element, so reading must get past both.
// The app ids follow the order, which lets a test tell the entries apart: PromoGames[1] has "2".
const char* kThreeGames = R"(<?xml version="1.0"?>
<!-- our games -->
<games>
  <game><name>One</name><bundleid>com.test.one</bundleid><appid>1</appid></game>
  <game><name>Two</name><bundleid>com.test.two</bundleid><appid>2</appid></game>
  <game><name>Three</name><bundleid>com.test.three</bundleid><appid>3</appid></game>
</games>
)";

// A list of `n` games, one a line after the opening lines.
std::string ManyGames(int n) {
  std::string xml = "<?xml version=\"1.0\"?>\n<games>\n";
  for (int i = 0; i < n; ++i)
    xml += "<game><name>G" + std::to_string(i) + "</name><bundleid>com.test.g" + std::to_string(i) +
           "</bundleid><appid>1</appid></game>\n";
  return xml + "</games>\n";
}

// Gives each test a temporary asset folder with a list and icons for one developer, and a world in
// which the panel runs. The game list is static in Zorn_CrossPromotion and is shared by the panels
// of a test.
class CrossPromotion : public frontendtest::FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    // A real icon to copy: one of the shipped ones.
    icon = frontendtest::ReadText(std::filesystem::path(ZORN_SOURCE_DIR) /
                                  "assets/CrossPromotion/Icons/Arvane/com.arvane.skypatrol.png");
    // ReadText gives an empty string for a file it cannot open, so a wrong source path stops the
    // test here instead of showing up later as icon failures.
    ASSERT_FALSE(icon.empty());
  }

  // Each id in `icons` gets a copy of the same picture. Passing fewer ids than the list names
  // leaves those games without an icon file.
  void WriteList(const std::string& xml, std::vector<std::string> icons = {"com.test.one", "com.test.two",
                                                                            "com.test.three"}) {
    assets.Write("CrossPromotion/Developers/Arvane.xml", xml);
    for (const std::string& id : icons) assets.Write("CrossPromotion/Icons/Arvane/" + id + ".png", icon);
  }

  // A panel with both styles' widgets; `Start` runs on the first frame.
  Zorn_CrossPromotion* Make(Promo style, bool enabled = true) {
    // No frame is run here, so a caller can still set RepeatRate or Developr before `Start` sees
    // them.
    GameObject* panel = w.CreateObject("Promotion");
    GameObject* banner = w.CreateObject("Banner", &panel->transform());
    GameObject* frame = w.CreateObject("Frame", &panel->transform());
    auto* p = w.CreateObject("Cross Promotion")->AddComponent<Zorn_CrossPromotion>();
    p->EnabePromotion = enabled;
    p->PromoType = style;
    p->PromotionPanel = panel;
    p->BannerPanel = banner;
    p->FramePanel = frame;
    p->Icon_banner = w.CreateObject("Icon", &banner->transform())->AddComponent<engine::Image>();
    p->Name_banner = w.CreateObject("Name", &banner->transform())->AddComponent<engine::Text>();
    p->Icon_frame = w.CreateObject("Icon", &frame->transform())->AddComponent<engine::Image>();
    return p;
  }

  // Frames of 0.1 s until `seconds` of run time have passed in all.
  void RunTo(double seconds) {
    while (engine::Time::unscaledTime() + 1e-6 < seconds) w.Frame(0.1f);
  }

  // Members are destroyed in reverse order, so the world goes before the asset folder.
  testsupport::TempAssets assets;
  engine::World w;
  std::string icon;
};

// With a rate of 5 the rotations fall at 1, 6, 11 and 16 s. Stopping at 17 s gives exactly four,
// and the fourth shows the wrap from the last game back to the first.
TEST_F(CrossPromotion, RotatesThroughTheListAtOneSecondAndThenEveryRepeatRate) {
  WriteList(kThreeGames);
  testsupport::RunTraceFile runTrace;
  ASSERT_TRUE(runTrace.Open("promo-trace"));
  Zorn_CrossPromotion* p = Make(Promo::Banner);
  p->RepeatRate = 5;
  RunTo(17);
  runTrace.Close();
  const auto shown = testsupport::OfKind(testsupport::ReadTrace(runTrace.path()), "screen_promotion");
  ASSERT_EQ(shown.size(), 4u);
  const int games[] = {0, 1, 2, 0};
  const double at[] = {1, 6, 11, 16};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i]["what"], "shown");
    EXPECT_EQ(shown[i]["game"], games[i]);
    EXPECT_EQ(shown[i]["style"], "Banner");
    // A frame lasts 0.1 s, so a rotation can be up to one frame late; the tolerance is just above
    // that.
    EXPECT_NEAR(shown[i]["t"].get<double>(), at[i], 0.11);
  }
  EXPECT_EQ(Zorn_CrossPromotion::PromoGames.size(), 3u);
  EXPECT_EQ(Zorn_CrossPromotion::PromoGames[1].AppID, "2");
}

// Both panels live in one world and share the list, but each has its own `index`, so the second
// style starts again at "One". Only two frames of 0.1 s run in all, too few for the timed rotation
// at 1 s to mix with the direct RepeatPromo calls.
TEST_F(CrossPromotion, StylesShowTheirPanelAndOnlyTheBannerWritesTheName) {
  WriteList(kThreeGames);
  for (Promo style : {Promo::Banner, Promo::Frame}) {
    const bool banner = style == Promo::Banner;
    SCOPED_TRACE(banner ? "banner" : "frame");
    Zorn_CrossPromotion* p = Make(style);
    // A marker text: the frame style must leave it as it is, while the banner style overwrites it.
    p->Name_banner->text = "untouched";
    w.Frame(0.1f);
    EXPECT_EQ(p->BannerPanel->activeSelf(), banner);
    EXPECT_EQ(p->FramePanel->activeSelf(), !banner);
    for (const char* name : {"One", "Two"}) {
      p->RepeatPromo();
      EXPECT_EQ(p->promoName, name);
      EXPECT_EQ(p->Name_banner->text, banner ? name : "untouched");
      engine::Image* shown = (banner ? p->Icon_banner : p->Icon_frame).get();
      engine::Image* other = (banner ? p->Icon_frame : p->Icon_banner).get();
      ASSERT_TRUE(shown->sprite);
      // A rotation leaves `index` one past the game it showed: after "One" it is 1 and the icon is
      // that of PromoGames[0].
      EXPECT_EQ(shown->sprite, Zorn_CrossPromotion::PromoGames[p->index - 1].Icon);
      EXPECT_FALSE(other->sprite);
    }
  }
}

TEST_F(CrossPromotion, PressingOpensTheShownGamesPageInTheStoreOfTheBuildSettings) {
  WriteList(kThreeGames);
  assets.Write(game::BuildSettings::kAsset, R"({"packageId": "com.test.self", "storePage": "https://store.test/app"})");
  game::BuildSettings::Reload();
  Zorn_CrossPromotion* p = Make(Promo::Frame);
  w.Frame(0.1f);
  p->OpenPromoGame();  // before the first rotation: nothing to open
  EXPECT_EQ(testsupport::LogMentions("Open URL"), 0u);
  RunTo(6.05);  // the second game is up
  p->gameObject().SendMessage("OpenPromoGame");
  EXPECT_TRUE(engine::Log::Contains("Open URL: https://store.test/app?id=com.test.two"));
}

// The disabled panel hides itself but still fills the static list on its first frame. Deleting the
// file afterwards proves the point: a second read would find nothing.
TEST_F(CrossPromotion, TheListIsReadOnceEvenByAHiddenPanel) {
  WriteList(kThreeGames);
  Zorn_CrossPromotion* hidden = Make(Promo::Banner, false);
  w.Frame(0.1f);
  EXPECT_FALSE(hidden->PromotionPanel->activeSelf());
  EXPECT_TRUE(Zorn_CrossPromotion::Initialized);
  EXPECT_EQ(Zorn_CrossPromotion::PromoGames.size(), 3u);
  // Another developer's panel later in the run shows the same list, read no more.
  std::filesystem::remove(assets.path() / "CrossPromotion/Developers/Arvane.xml");
  Zorn_CrossPromotion* later = Make(Promo::Banner);
  later->Developr = game::Developers::Quellin;
  // This panel starts after the first 0.1 s frame, so its first rotation comes a little after 1.1
  // s rather than at 1 s.
  RunTo(1.25);
  EXPECT_TRUE(later->PromotionPanel->activeSelf());
  EXPECT_EQ(later->promoName, "One");
  EXPECT_EQ(Zorn_CrossPromotion::PromoGames.size(), 3u);
  // An empty DeveloperFile shows that the second panel did not even work out which list to read.
  EXPECT_TRUE(later->DeveloperFile.empty());
}

TEST_F(CrossPromotion, BadListsHideThePanelOrSkipTheEntry) {
  struct Case {
    const char* what;
    std::string xml;
    std::vector<std::string> icons;
    size_t games;             // read; 0 with `hidden`
    bool hidden;
    const char* warning;      // part of the one warning
  } cases[] = {
      {"missing list", "", {}, 0, true, "no game list \"CrossPromotion/Developers/Arvane\""},
      {"damaged list", "<games><game><name>One</name>", {}, 0, true, "the game list is damaged (CrossPromotion/Developers/Arvane: line"},
      {"no bundle id", "<games><game><name>One</name><appid>1</appid></game>"
                       "<game><name>Two</name><bundleid>com.test.two</bundleid><appid>2</appid></game></games>",
       {"com.test.two"}, 1, false, "CrossPromotion/Developers/Arvane: line 1: entry 1 lacks \"bundleid\"; skipped"},
      {"unsafe bundle id", "<games><game><name>Evil</name><bundleid>../../etc&amp;x=1</bundleid><appid>1</appid></game></games>",
       {}, 0, false, "(\"Evil\") has an unusable bundle identifier \"../../etc&x=1\"; skipped"},
      {"comment between games", "<games><game><name>One</name><bundleid>com.test.one</bundleid><appid>1</appid></game>"
                                "<!-- x --></games>",
       {"com.test.one"}, 1, false, "entry 2 is not a game element; skipped"},
      {"missing icon", kThreeGames, {"com.test.one", "com.test.three"}, 3, false,
       "(\"Two\"): no icon \"CrossPromotion/Icons/Arvane/com.test.two\""},
      // A megabyte of name would be a megabyte of log line and banner.
      {"long name", "<games><game><name>" + std::string(1 << 20, 'N') +
                        "</name><bundleid>com.test.one</bundleid><appid>1</appid></game></games>",
       {"com.test.one"}, 0, false, "has a name or app identifier longer than 200 bytes; skipped"},
      {"long list", ManyGames(1001), {}, 1000, false,
       "line 1003: entry 1001: the list is longer than 1000 entries; the rest is skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zorn_CrossPromotion::ResetProcess();
    engine::Log::Clear();
    std::filesystem::remove_all(assets.path() / "CrossPromotion");
    if (!c.xml.empty()) WriteList(c.xml, c.icons);
    engine::World world;
    auto* p = world.CreateObject("Cross Promotion")->AddComponent<Zorn_CrossPromotion>();
    GameObject* panel = world.CreateObject("Promotion");
    p->PromotionPanel = panel;
    p->EnabePromotion = true;
    world.Frame(0.1f);
    EXPECT_EQ(panel->activeSelf(), !c.hidden);
    EXPECT_EQ(Zorn_CrossPromotion::PromoGames.size(), c.games);
    EXPECT_EQ(testsupport::LogMentions(c.warning), 1u) << c.warning;
    for (const auto& line : engine::Log::Lines()) EXPECT_LT(line.text.size(), 1000u) << line.text.substr(0, 200);
    for (int i = 0; i < 20; ++i) world.Frame(0.1f);  // rotations over what is left
    p->OpenPromoGame();
  }
}

TEST_F(CrossPromotion, AnIconThatDoesNotDecodeLeavesTheGameWithoutOne) {
  WriteList(kThreeGames);
  // Overwrites the icon that WriteList has just written, so the file exists but holds no image.
  // The warning differs from the one for a missing icon, and the game keeps its place in the list.
  assets.Write("CrossPromotion/Icons/Arvane/com.test.three.png", "not a picture");
  Make(Promo::Banner);
  w.Frame(0.1f);
  ASSERT_EQ(Zorn_CrossPromotion::PromoGames.size(), 3u);
  EXPECT_TRUE(Zorn_CrossPromotion::PromoGames[0].Icon);
  EXPECT_FALSE(Zorn_CrossPromotion::PromoGames[2].Icon);
  EXPECT_EQ(testsupport::LogMentions("(\"Three\"): the icon \"CrossPromotion/Icons/Arvane/com.test.three\" does not load"), 1u);
}

// The id becomes part of an icon path and of the store page address, so characters with a meaning
// in either are refused. Dots, underscores and hyphens pass inside an id, but not as the first
// character, and two dots in a row fail.
TEST_F(CrossPromotion, OnlyPlainBundleIdsPass) {
  struct Case {
    const char* id;
    bool ok;
  } cases[] = {{"com.arvane.skypatrol", true}, {"com.a_b-c.D9", true}, {"", false},      {"../x", false},
               {"com..x", false},              {"a/b", false},         {"a&b=c", false}, {"a b", false},
               {".hidden", false},             {"-x", false},          {"a?id=1", false}};
  for (const Case& c : cases) EXPECT_EQ(Zorn_CrossPromotion::IsSafeBundleId(c.id), c.ok) << c.id;
}

}  // namespace
